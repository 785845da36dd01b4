#pragma once
// Bounds of the application layer, each with its reason.

namespace AppLimits {

// How long the window waits for the password store, for the two reads together and for
// each write. A store may wait on the user (an unlock prompt) for as long as the user
// likes; past this the passwords are kept for the session only and the stored entries
// stay as they were.
constexpr int kPasswordWaitMs = 5000;

// The update check's whole run, from the request to the last byte of the reply: past
// this it ends without an answer, as an unreachable server does.
constexpr int kUpdateTimeoutMs = 15000;
// The update file names one version number; a longer reply is no update file, and its
// bytes are not kept.
constexpr int kUpdateReplyMaxBytes = 4096;
// The smallest page side a new document may have, in page units: PDF readers refuse pages
// smaller than 3 x 3 units.
constexpr int kMinPageSize = 3;

} // namespace AppLimits
