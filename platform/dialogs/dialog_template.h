#pragma once
// Dialog templates as data: the dialog's style, place and size in dialog units, title and font,
// and its items. The program's templates live in resources/.

#include <cstdint>
#include <span>

namespace platform {

// Class names of the controls that templates name.
namespace ControlClass {
inline constexpr char16_t Static[] = u"Static";
inline constexpr char16_t Button[] = u"Button";
inline constexpr char16_t Edit[] = u"Edit";
inline constexpr char16_t ComboBox[] = u"ComboBox";
inline constexpr char16_t ListView[] = u"ListView";
} // namespace ControlClass

// The id of an item that has none (static texts nobody addresses).
constexpr uint16_t NoControlId = 0xFFFF;

struct DialogItemTemplate {
    const char16_t* className = nullptr; // platform::ControlClass
    uint16_t id = NoControlId;
    const char16_t* text = nullptr; // null: no text
    int16_t x = 0;
    int16_t y = 0;
    int16_t cx = 0;
    int16_t cy = 0;
    uint32_t style = 0; // platform::Style bits and the control's own style bits
    uint32_t exStyle = 0;
    uint32_t resourceId = 0; // an icon's resource id for a static with the icon style
};

struct DialogTemplate {
    uint32_t style = 0;
    uint32_t exStyle = 0;
    int16_t x = 0;
    int16_t y = 0;
    int16_t cx = 0;
    int16_t cy = 0;
    const char16_t* title = nullptr;
    uint16_t pointSize = 8;
    const char16_t* font = nullptr;
    std::span<const DialogItemTemplate> items;
};

} // namespace platform
