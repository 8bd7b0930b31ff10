// Names the UI components for scene files and the automation.
#pragma once

namespace engine {
class component_registry;
}

namespace engine::ui {

// canvas, rect_transform, text_label, image, button, slider.
void register_ui_components(component_registry& r);

}  // namespace engine::ui
