// The browser build's OpenGL: WebGL2, which is OpenGL ES 3.0. The engine
// includes <epoxy/gl.h> as the desktop does; here that is ES 3.0's own header.
#pragma once
#include <GLES3/gl3.h>
