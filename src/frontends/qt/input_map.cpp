/*
 * Translates between Qt's key and mouse values and the logic's key codes, shift states and
 * shortcuts, and from a shortcut back to the text a menu shows. KeyCodeFor is the core:
 * ShortCutFor adds modifier bits to its code. ShortCutText reverses the mapping through digit,
 * letter and function-key ranges and the named-key table. A code reached only through the keypad
 * operator table therefore gets no text.
 */
#include "frontends/qt/input_map.h"

#include <QKeyEvent>
#include <QKeySequence>
#include <array>

namespace qtfe {

namespace {

struct NamedKey {
  Qt::Key QtKey;
  ui::KeyCode Code;
};

// Keys without a key-code range of their own. Codes not named in keys.h are the window system's
// virtual-key values.
constexpr std::array<NamedKey, 20> kNamedKeys = {{
    {Qt::Key_Backspace, ui::key::Back},
    {Qt::Key_Tab, ui::key::Tab},
    {Qt::Key_Backtab, ui::key::Tab},
    {Qt::Key_Return, ui::key::Return},
    {Qt::Key_Enter, ui::key::Return},
    {Qt::Key_Shift, ui::key::Shift},
    {Qt::Key_Control, ui::key::Control},
    {Qt::Key_Alt, ui::key::Menu},
    {Qt::Key_Escape, ui::key::Escape},
    {Qt::Key_Space, ui::key::Space},
    {Qt::Key_PageUp, 0x21},
    {Qt::Key_PageDown, 0x22},
    {Qt::Key_End, 0x23},
    {Qt::Key_Home, 0x24},
    {Qt::Key_Left, ui::key::Left},
    {Qt::Key_Up, ui::key::Up},
    {Qt::Key_Right, ui::key::Right},
    {Qt::Key_Down, ui::key::Down},
    {Qt::Key_Insert, 0x2D},
    {Qt::Key_Delete, ui::key::Delete},
}};

// The keypad's operator keys, told apart from the main keyboard's by KeypadModifier.
constexpr std::array<NamedKey, 5> kKeypadOperators = {{
    {Qt::Key_Asterisk, 0x6A},
    {Qt::Key_Plus, 0x6B},
    {Qt::Key_Minus, 0x6D},
    {Qt::Key_Period, 0x6E},
    {Qt::Key_Slash, 0x6F},
}};

// With Num Lock off the keypad's digit keys report these keys: the scene keys keypad 0 to 4 answer
// all the same, since a person rarely knows which way Num Lock stands.
constexpr std::array<int, 5> kKeypadSceneKeysWithoutNumLock = {Qt::Key_Insert, Qt::Key_End, Qt::Key_Down,
                                                              Qt::Key_PageDown, Qt::Key_Left};

// F1 to F12 only; higher function keys fall through to the tables and give 0.
constexpr int kFunctionKeys = 12;
// ShortCutText takes the key code from these bits and reads the modifier flags separately.
constexpr ui::ShortCut kShortCutKeyMask = 0x1FFF;

bool IsModifierKey(ui::KeyCode code) {
  return code == ui::key::Shift || code == ui::key::Control || code == ui::key::Menu;
}

}  // namespace

ui::KeyCode KeyCodeFor(int qt_key, Qt::KeyboardModifiers modifiers) {
  const bool keypad = modifiers.testFlag(Qt::KeypadModifier);
  // Digits are checked first: Key_7 with KeypadModifier gives Numpad(7), while the main row's
  // Key_7 gives '7'.
  if (qt_key >= Qt::Key_0 && qt_key <= Qt::Key_9) {
    const int digit = qt_key - Qt::Key_0;
    return keypad ? ui::key::Numpad(digit) : static_cast<ui::KeyCode>('0' + digit);
  }
  // Letters always give the upper-case ASCII code; Shift travels in the shift state or the
  // shortcut bit instead.
  if (qt_key >= Qt::Key_A && qt_key <= Qt::Key_Z) return static_cast<ui::KeyCode>('A' + (qt_key - Qt::Key_A));
  // For example, Key_F5 gives F(5).
  if (qt_key >= Qt::Key_F1 && qt_key < Qt::Key_F1 + kFunctionKeys) return ui::key::F(qt_key - Qt::Key_F1 + 1);
  // Checked before the named keys. Keypad End with Num Lock off is at index 1 of the table and
  // becomes Numpad(1), not the 0x23 it would get from the named keys. The main keyboard's Left,
  // without KeypadModifier, stays Left.
  if (keypad) {
    for (std::size_t digit = 0; digit < kKeypadSceneKeysWithoutNumLock.size(); ++digit)
      if (kKeypadSceneKeysWithoutNumLock[digit] == qt_key) return ui::key::Numpad(static_cast<int>(digit));
    for (const NamedKey& k : kKeypadOperators)
      if (k.QtKey == qt_key) return k.Code;
  }
  for (const NamedKey& k : kNamedKeys)
    if (k.QtKey == qt_key) return k.Code;
  // No code for this key; ShortCutFor then makes no shortcut of it.
  return 0;
}

ui::KeyCode KeyCodeFor(const QKeyEvent& event) { return KeyCodeFor(event.key(), event.modifiers()); }

// Meta and any other mouse buttons add nothing to the state.
ui::ShiftState ShiftStateFor(Qt::KeyboardModifiers modifiers, Qt::MouseButtons buttons) {
  ui::ShiftState state = 0;
  if (modifiers.testFlag(Qt::ShiftModifier)) state |= ui::ssShift;
  if (modifiers.testFlag(Qt::ControlModifier)) state |= ui::ssCtrl;
  if (modifiers.testFlag(Qt::AltModifier)) state |= ui::ssAlt;
  if (buttons.testFlag(Qt::LeftButton)) state |= ui::ssLeft;
  if (buttons.testFlag(Qt::RightButton)) state |= ui::ssRight;
  if (buttons.testFlag(Qt::MiddleButton)) state |= ui::ssMiddle;
  return state;
}

ui::ShortCut ShortCutFor(const QKeyEvent& event) {
  const ui::KeyCode code = KeyCodeFor(event);
  // Shift, Ctrl or Alt pressed on its own makes no shortcut, so merely holding Ctrl cannot fire a
  // Ctrl shortcut.
  if (code == 0 || IsModifierKey(code)) return 0;
  ui::ShortCut shortcut = code;
  const Qt::KeyboardModifiers modifiers = event.modifiers();
  if (modifiers.testFlag(Qt::ShiftModifier)) shortcut |= ui::kShortCutShift;
  if (modifiers.testFlag(Qt::ControlModifier)) shortcut |= ui::kShortCutCtrl;
  if (modifiers.testFlag(Qt::AltModifier)) shortcut |= ui::kShortCutAlt;
  return shortcut;
}

std::optional<ui::MouseButton> MouseButtonFor(Qt::MouseButton button) {
  switch (button) {
    case Qt::LeftButton:
      return ui::MouseButton::Left;
    case Qt::RightButton:
      return ui::MouseButton::Right;
    case Qt::MiddleButton:
      return ui::MouseButton::Middle;
    default:
      return std::nullopt;
  }
}

QString ShortCutText(ui::ShortCut shortcut) {
  const ui::KeyCode code = static_cast<ui::KeyCode>(shortcut & kShortCutKeyMask);
  if (code == 0) return {};
  Qt::KeyboardModifiers modifiers;
  if (shortcut & ui::kShortCutShift) modifiers |= Qt::ShiftModifier;
  if (shortcut & ui::kShortCutCtrl) modifiers |= Qt::ControlModifier;
  if (shortcut & ui::kShortCutAlt) modifiers |= Qt::AltModifier;

  int key = 0;
  if ((code >= '0' && code <= '9') || (code >= 'A' && code <= 'Z')) {
    key = code;  // Qt's codes for these are their ASCII codes too
  } else if (code >= ui::key::F1 && code < ui::key::F1 + kFunctionKeys) {
    key = Qt::Key_F1 + (code - ui::key::F1);
  } else if (code >= ui::key::Numpad0 && code <= ui::key::Numpad(9)) {
    key = Qt::Key_0 + (code - ui::key::Numpad0);
    modifiers |= Qt::KeypadModifier;
  } else {
    // The first match wins, so Tab shows as Key_Tab rather than Backtab and Return as Key_Return
    // rather than Enter.
    for (const NamedKey& k : kNamedKeys)
      if (k.Code == code) {
        key = k.QtKey;
        break;
      }
  }
  // A code with no Qt key, such as a keypad operator, gives empty text.
  if (key == 0) return {};
  return QKeySequence(QKeyCombination(modifiers, static_cast<Qt::Key>(key))).toString(QKeySequence::NativeText);
}

}  // namespace qtfe
