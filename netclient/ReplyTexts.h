#pragma once
// The client library's own texts: what a task or the executor reports about
// an exchange with the data service.

namespace corvane {

inline constexpr const char* kTextNoResults = "no results from Server";
inline constexpr const char* kTextUnableToPerform = "Server was unable to perform task";
inline constexpr const char* kTextInterrupted = "Server response was interrupted";
inline constexpr const char* kTextNotResponding = "Server not responding";
inline constexpr const char* kTextDownloadSuccessful = "Server download successful";
inline constexpr const char* kTextRecordsFor = "%d record(s) for %s";
inline constexpr const char* kTextRecordsReceived = "%d record(s) received";

// Connect codes.
inline constexpr const char* kTextNoError = "No error";
inline constexpr const char* kTextSocketNotStarted = "Error creating connecting socket";
inline constexpr const char* kTextConnectFailed = "Error connecting to Server";
inline constexpr const char* kTextReceiveFailed = "Error creating data buffer";
inline constexpr const char* kTextUnspecified = "Unspecified error";

}  // namespace corvane
