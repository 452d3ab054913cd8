/*
 * Translates Qt keys to Windows virtual-key numbers and back. Digits, letters and function keys
 * run in sequence in both systems and are computed; the rest is looked up from the top of two
 * tables, where the first match wins, so the order of the entries matters. A round trip may not
 * return the same key: several Qt keys share a number, and the way back says nothing of the keypad
 * or of Shift.
 */
#include "platform/gui/CodigoDeTecla.h"

#include <array>
#include <utility>

namespace plataforma {

namespace {
// First the keys whose number brings them back (TeclaQtDeCodigo takes the
// first of a number), then those that share a number.
constexpr std::pair<int, int16_t> Teclas[] = {
    // editing, moving and locking keys
    {Qt::Key_Cancel, 0x03},     {Qt::Key_Backspace, 0x08}, {Qt::Key_Tab, 0x09},     {Qt::Key_Clear, 0x0C},
    {Qt::Key_Return, 0x0D},     {Qt::Key_Shift, 0x10},     {Qt::Key_Control, 0x11}, {Qt::Key_Alt, 0x12},
    {Qt::Key_Pause, 0x13},      {Qt::Key_CapsLock, 0x14},  {Qt::Key_Escape, 0x1B},  {Qt::Key_Space, 0x20},
    {Qt::Key_PageUp, 0x21},     {Qt::Key_PageDown, 0x22},  {Qt::Key_End, 0x23},     {Qt::Key_Home, 0x24},
    {Qt::Key_Left, 0x25},       {Qt::Key_Up, 0x26},        {Qt::Key_Right, 0x27},   {Qt::Key_Down, 0x28},
    {Qt::Key_Select, 0x29},     {Qt::Key_Printer, 0x2A},   {Qt::Key_Execute, 0x2B}, {Qt::Key_Print, 0x2C},
    {Qt::Key_Insert, 0x2D},     {Qt::Key_Delete, 0x2E},    {Qt::Key_Help, 0x2F},    {Qt::Key_Super_L, 0x5B},
    {Qt::Key_Super_R, 0x5C},    {Qt::Key_Menu, 0x5D},      {Qt::Key_Sleep, 0x5F},   {Qt::Key_NumLock, 0x90},
    {Qt::Key_ScrollLock, 0x91},
    // browser, sound and media keys
    {Qt::Key_Back, 0xA6},       {Qt::Key_Forward, 0xA7},   {Qt::Key_Refresh, 0xA8}, {Qt::Key_Stop, 0xA9},
    {Qt::Key_Search, 0xAA},     {Qt::Key_Favorites, 0xAB}, {Qt::Key_HomePage, 0xAC}, {Qt::Key_VolumeMute, 0xAD},
    {Qt::Key_VolumeDown, 0xAE}, {Qt::Key_VolumeUp, 0xAF},  {Qt::Key_MediaNext, 0xB0}, {Qt::Key_MediaPrevious, 0xB1},
    {Qt::Key_MediaStop, 0xB2},  {Qt::Key_MediaTogglePlayPause, 0xB3}, {Qt::Key_LaunchMail, 0xB4},
    {Qt::Key_LaunchMedia, 0xB5}, {Qt::Key_Launch0, 0xB6},  {Qt::Key_Launch1, 0xB7},
    // punctuation keys of the US layout
    {Qt::Key_Semicolon, 0xBA},  {Qt::Key_Equal, 0xBB},     {Qt::Key_Comma, 0xBC},   {Qt::Key_Minus, 0xBD},
    {Qt::Key_Period, 0xBE},     {Qt::Key_Slash, 0xBF},     {Qt::Key_QuoteLeft, 0xC0}, {Qt::Key_BracketLeft, 0xDB},
    {Qt::Key_Backslash, 0xDC},  {Qt::Key_BracketRight, 0xDD}, {Qt::Key_Apostrophe, 0xDE},
    // keys of the Spanish layout
    {Qt::Key_Less, 0xE2},
    // sharing a number
    {Qt::Key_Enter, 0x0D},      {Qt::Key_Backtab, 0x09},   {Qt::Key_AltGr, 0x12},   {Qt::Key_Meta, 0x5B},
    {Qt::Key_MediaPlay, 0xB3},  {Qt::Key_MediaPause, 0xB3},
    {Qt::Key_Plus, 0xBB},       {Qt::Key_Ntilde, 0xC0},    {Qt::Key_Ccedilla, 0xBF}, {Qt::Key_exclamdown, 0xDD},
    {Qt::Key_questiondown, 0xDD}, {Qt::Key_masculine, 0xDC}, {Qt::Key_ordfeminine, 0xDC},
    {Qt::Key_Dead_Acute, 0xDE}, {Qt::Key_Dead_Diaeresis, 0xDE}, {Qt::Key_Dead_Grave, 0xBA},
    {Qt::Key_Dead_Circumflex, 0xBA}, {Qt::Key_Greater, 0xE2},
    // symbols typed with Shift on the US layout
    {Qt::Key_Exclam, '1'},      {Qt::Key_At, '2'},         {Qt::Key_NumberSign, '3'}, {Qt::Key_Dollar, '4'},
    {Qt::Key_Percent, '5'},     {Qt::Key_AsciiCircum, '6'}, {Qt::Key_Ampersand, '7'}, {Qt::Key_Asterisk, '8'},
    {Qt::Key_ParenLeft, '9'},   {Qt::Key_ParenRight, '0'}, {Qt::Key_Colon, 0xBA},   {Qt::Key_Underscore, 0xBD},
    {Qt::Key_QuoteDbl, 0xDE},   {Qt::Key_BraceLeft, 0xDB}, {Qt::Key_Bar, 0xDC},     {Qt::Key_BraceRight, 0xDD},
    {Qt::Key_AsciiTilde, 0xC0}, {Qt::Key_Question, 0xBF},
};

// The keypad's own numbers.
constexpr std::pair<int, int16_t> TeclasDelTeclado[] = {
    {Qt::Key_Asterisk, 0x6A}, {Qt::Key_Plus, 0x6B}, {Qt::Key_Minus, 0x6D},
    {Qt::Key_Period, 0x6E},   {Qt::Key_Comma, 0x6E}, {Qt::Key_Slash, 0x6F},
};
} // namespace

// The keypad modifier decides between keys that Qt gives the same value: Key_5 is 0x65 with it and
// 0x35 without.
int16_t CodigoDeTeclaQt(int tecla, Qt::KeyboardModifiers modificadores) {
    const bool teclado = modificadores & Qt::KeypadModifier;
    if (tecla >= Qt::Key_0 && tecla <= Qt::Key_9)
        return static_cast<int16_t>(teclado ? 0x60 + (tecla - Qt::Key_0) : tecla);
    // Qt's values for letters and digits are the capital letters' and digits' character codes, as
    // are Windows' numbers, so they pass unchanged: Key_A is 0x41 in both.
    if (tecla >= Qt::Key_A && tecla <= Qt::Key_Z) return static_cast<int16_t>(tecla);
    // F1 is 0x70 and F24 is 0x87; F5 gives 0x70 + 4 = 0x74.
    if (tecla >= Qt::Key_F1 && tecla <= Qt::Key_F24) return static_cast<int16_t>(0x70 + (tecla - Qt::Key_F1));
    // Must come before the general table, which also has these keys: plus is 0x6B on the keypad
    // and 0xBB elsewhere. Keypad keys without an entry here, such as Enter (0x0D) or Home (0x24),
    // go on to the general table.
    if (teclado)
        for (const auto& [qt, vk] : TeclasDelTeclado)
            if (qt == tecla) return vk;
    for (const auto& [qt, vk] : Teclas)
        if (qt == tecla) return vk;
    return NingunCodigo;
}

int TeclaQtDeCodigo(int16_t codigo) {
    // Must come before the general table, where '1' to '9' and '0' stand for shifted symbols: '1'
    // has to give Key_1, not Key_Exclam.
    if ((codigo >= '0' && codigo <= '9') || (codigo >= 'A' && codigo <= 'Z')) return codigo;
    // The keypad's digits come back as plain digit keys: 0x65 gives Key_5, without the modifier.
    if (codigo >= 0x60 && codigo <= 0x69) return Qt::Key_0 + (codigo - 0x60);
    if (codigo >= 0x70 && codigo <= 0x87) return Qt::Key_F1 + (codigo - 0x70);
    // 0x6E stands for both the period and the comma; the period comes first and is the one
    // returned. No number is in both tables, so it does not matter which is searched first.
    for (const auto& [qt, vk] : TeclasDelTeclado)
        if (vk == codigo) return qt;
    // A new entry that shares a number must go after the key that should come back: 0x0D gives
    // Key_Return and not Key_Enter, 0xBB gives Key_Equal and not Key_Plus.
    for (const auto& [qt, vk] : Teclas)
        if (vk == codigo) return qt;
    return Qt::Key_unknown;
}

} // namespace plataforma
