/*
 * Builds small pictures in memory and puts them through the PNG encoder, the decoder and the row
 * flip, so no file on disk is needed. The refusal tests feed the decoder plain text, nothing at
 * all, or encoded bytes that were altered or cut, and expect an empty result.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "engine/render/image.h"

namespace engine::render {
namespace {

// Alpha falls from 255 by one a column, so a codec that drops or flattens alpha fails the
// comparison too.
rgba_image gradient(int w, int h) {
  rgba_image image(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      auto* p = image.at(x, y);
      p[0] = std::uint8_t(x * 40);
      p[1] = std::uint8_t(y * 40);
      p[2] = std::uint8_t(x + y);
      p[3] = std::uint8_t(255 - x);
    }
  return image;
}

TEST(png, round_trips_every_pixel) {
  const rgba_image original = gradient(5, 3);
  const auto bytes = encode_png(original);
  ASSERT_FALSE(bytes.empty());
  const auto decoded = decode_image(bytes);
  ASSERT_TRUE(decoded);
  EXPECT_EQ(decoded->width, 5);
  EXPECT_EQ(decoded->height, 3);
  EXPECT_EQ(decoded->pixels, original.pixels);
}

TEST(png, refuses_what_is_not_a_picture) {
  std::string why;
  const std::vector<std::uint8_t> text = {'h', 'e', 'l', 'l', 'o'};
  EXPECT_FALSE(decode_image(text, &why));
  EXPECT_FALSE(why.empty());
  EXPECT_FALSE(decode_image({}, &why));
}

TEST(png, refuses_a_header_that_asks_for_a_huge_picture) {
  // A downloaded file claiming 10000x10000 pixels (400 MB) must be refused
  // before anything is allocated for it.
  auto bytes = encode_png(gradient(4, 4));
  const std::uint8_t huge[4] = {0x00, 0x00, 0x27, 0x10};  // 10000, big-endian
  // A PNG starts with 8 signature bytes, then the chunk's length and type at 4 bytes each, which
  // puts the width at 16 and the height at 20. The chunk's checksum is not recomputed, so the size
  // must be what gets reported.
  std::memcpy(bytes.data() + 16, huge, 4);  // IHDR width
  std::memcpy(bytes.data() + 20, huge, 4);  // IHDR height
  std::string why;
  EXPECT_FALSE(decode_image(bytes, &why));
  EXPECT_NE(why.find("too large"), std::string::npos) << why;
}

TEST(png, truncated_bytes_fail_cleanly) {
  auto bytes = encode_png(gradient(8, 8));
  bytes.resize(bytes.size() / 2);
  EXPECT_FALSE(decode_image(bytes));
}

TEST(image, flipping_reverses_rows) {
  rgba_image image = gradient(2, 3);
  // Copies, because the flip works in place; with three rows the middle one must stay put.
  const auto top = image.pixel(1, 0), bottom = image.pixel(1, 2), middle = image.pixel(0, 1);
  flip_rows(image);
  EXPECT_EQ(image.pixel(1, 2), top);
  EXPECT_EQ(image.pixel(1, 0), bottom);
  EXPECT_EQ(image.pixel(0, 1), middle);
}

}  // namespace
}  // namespace engine::render
