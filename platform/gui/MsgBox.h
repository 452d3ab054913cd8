#pragma once
#include <string>

namespace plataforma {

// Button, icon and default-button flags, and the answers, of MsgBox.
namespace vb {
constexpr int OKOnly = 0;
constexpr int YesNo = 4;
constexpr int Critical = 16;
constexpr int Question = 32;
constexpr int Information = 64;
constexpr int DefaultButton2 = 256;

constexpr int OK = 1;
constexpr int Yes = 6;
constexpr int No = 7;
} // namespace vb

// A modal message box with Spanish buttons; waits for the operator and
// gives the button pressed. A character 13 (alone or before 10) breaks
// the line.
int MsgBox(const std::string& texto, int botones, const std::string& titulo);

// For End in test mode: a box waiting in its own event loop below the end
// returns, so its caller can unwind.
void CierraCajasPendientes();

} // namespace plataforma
