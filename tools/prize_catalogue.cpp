/*
 * Holds the looks of all the prizes in one compile-time table and hands it out by reference. The
 * model builders read the same table, both by walking it and by indexing it with a prize number
 * less one, so its order matters as much as its contents.
 */
#include "tools/prize_catalogue.h"

namespace assets {

namespace {

using k = candy_kind;

// Named colours are shared between rows, as flavour or as accent, so changing one recolours
// several prizes: this one is the flavour of 1, 4, 26, 29, 61 and 64 and the accent of 45.
constexpr color milk_chocolate = hex(0x7b4a2a);
constexpr color white_chocolate = hex(0xf3e9d2);
constexpr color strawberry = hex(0xf48fb1);
// Used by prize 66 alone. The cookie model's chips repeat this value as their own literal, so a
// change here does not reach them.
constexpr color bitter_chocolate = hex(0x3e2415);
constexpr color grape = hex(0x8e44ad);
constexpr color blueberry = hex(0x4655c8);
constexpr color orange = hex(0xff9326);
constexpr color apple_red = hex(0xe84a3c);
constexpr color soda = hex(0x4fb8f0);
constexpr color cola = hex(0x8b3a1a);
constexpr color peach = hex(0xffa994);
constexpr color lemon = hex(0xf7e04b);

// Row i must hold prize i + 1: the candy bag that starts at prize 4 reads indices 3, 4 and 5 for
// its three candies, so a moved row would change what the bag shows. A surplus row fails to
// compile, but a missing one does not: it leaves an entry numbered 0 at the end. Rows that leave
// out the last field are not rainbow; 43 and 44 set it, and the tube model is where it takes
// effect.
constexpr std::array<prize_look, prize_count> looks{{
    {1, k::ball_chocolate, milk_chocolate, hex(0xe3b341)},
    {2, k::ball_chocolate, white_chocolate, hex(0xc9b28a)},
    {3, k::ball_chocolate, strawberry, hex(0xd81b60)},
    {4, k::coin_chocolate, milk_chocolate, hex(0xe3b341)},
    {5, k::coin_chocolate, white_chocolate, hex(0xc3cad3)},
    {6, k::coin_chocolate, strawberry, hex(0xe86b9a)},
    {7, k::wrapped_candy, hex(0xe53945), hex(0xffd6dc)},
    {8, k::wrapped_candy, blueberry, hex(0xc9d0ff)},
    {9, k::wrapped_candy, hex(0x9bd66a), hex(0xeaffd8)},
    {10, k::wrapped_candy, orange, hex(0xffe3c4)},
    {11, k::wrapped_candy, hex(0x6ec6f0), white},
    {12, k::wrapped_candy, cola, hex(0xf3d7b0)},
    {13, k::soft_candy, soda, white},
    {14, k::soft_candy, grape, hex(0xe6d0f0)},
    {15, k::soft_candy, apple_red, hex(0x9bd66a)},
    {16, k::soft_candy, hex(0x7a3517), hex(0xe9c9a0)},
    {17, k::soft_candy, hex(0xffb627), hex(0x6cbf4a)},
    {18, k::soft_candy, lemon, hex(0x6cbf4a)},
    {19, k::gum, hex(0xd62f6b), hex(0xffd1e0)},
    {20, k::gum, blueberry, hex(0xc9d0ff)},
    {21, k::gum, orange, hex(0xffe3c4)},
    {22, k::gum, apple_red, hex(0xffd9d4)},
    {23, k::gum, hex(0x7fd36b), hex(0xe4f9d6)},
    {24, k::gum, peach, hex(0xffe8df)},
    {25, k::bar, hex(0xc9843e), hex(0xe9a23b)},
    {26, k::bar, milk_chocolate, hex(0xc0392b)},
    {27, k::bar, hex(0xd9b978), hex(0x6b8e23)},
    {28, k::biscuit_chocolate, strawberry, hex(0xe0b36a)},
    {29, k::biscuit_chocolate, milk_chocolate, hex(0xe0b36a)},
    {30, k::biscuit_chocolate, hex(0xf7dc6f), hex(0xe0b36a)},
    {31, k::yogurt_cup, hex(0xe53945), white},
    {32, k::yogurt_cup, hex(0x3d7ddb), white},
    {33, k::yogurt_cup, grape, white},
    {34, k::yogurt_cup, strawberry, white},
    {35, k::yogurt_cup, hex(0xf7d23e), white},
    {36, k::yogurt_cup, hex(0x5dbb63), white},
    {37, k::jelly, grape, hex(0xd9b3ec)},
    {38, k::jelly, apple_red, hex(0xfff1c9)},
    {39, k::jelly, hex(0x9bd66a), hex(0xf3ffd9)},
    {40, k::jelly, orange, hex(0xffd08a)},
    {41, k::jelly, peach, hex(0xffe3d8)},
    {42, k::jelly, hex(0xf7d23e), hex(0xfff3a8)},
    {43, k::sugar_coated_tube, hex(0x6b3a1e), hex(0xf3d7b0), true},
    {44, k::sugar_coated_tube, hex(0xe84393), hex(0xffe0f0), true},
    {45, k::sugar_coated_tube, hex(0x5a3320), milk_chocolate},
    {46, k::sugar_coated_tube, hex(0xf2c230), hex(0xfff3a8)},
    {47, k::sugar_coated_tube, hex(0x7ec8f0), hex(0xfafafa)},
    {48, k::sugar_coated_tube, hex(0xe86b9a), strawberry},
    {49, k::diced_caramel, hex(0xc98a4b), white},
    {50, k::diced_caramel, hex(0xf5f0e6), hex(0xd0312d)},
    {51, k::diced_caramel, hex(0x4a2c1a), hex(0xe3b341)},
    {52, k::ramune, cola, white},
    {53, k::ramune, soda, white},
    {54, k::ramune, grape, white},
    {55, k::gummy, grape, hex(0xd9b3ec)},
    {56, k::gummy, soda, hex(0xd6f1ff)},
    {57, k::gummy, cola, hex(0xf3d7b0)},
    {58, k::bottle_gum, hex(0x8bd450), hex(0xeaffd8)},
    {59, k::bottle_gum, grape, hex(0xe6d0f0)},
    {60, k::bottle_gum, hex(0x4fd9c0), hex(0xe0fff8)},
    {61, k::cookie, milk_chocolate, hex(0xd9a15b)},
    {62, k::cookie, hex(0xf6ebc8), hex(0xd9a15b)},
    {63, k::cookie, strawberry, hex(0xd9a15b)},
    {64, k::dango, milk_chocolate, hex(0xf3e9d2)},
    {65, k::dango, strawberry, white},
    {66, k::dango, bitter_chocolate, hex(0xc98a4b)},
}};

}  // namespace

// The table has static storage, so the reference stays valid for the whole run and callers need no
// copy. build_prize_models names each model from its number, so a repeated number would give two
// models one name.
const std::array<prize_look, prize_count>& prize_looks() { return looks; }

}  // namespace assets
