#pragma once
// Bounds of the application layer, each with its reason.

namespace AppLimits {

// How long the window waits for the password store, for the two reads together and for
// each write. A store may wait on the user (an unlock prompt) for as long as the user
// likes; past this the passwords are kept for the session only and the stored entries
// stay as they were.
constexpr int kPasswordWaitMs = 5000;

} // namespace AppLimits
