#pragma once
// Opening a TCP connection for the library's transports: the address must
// be dotted decimal (no name resolution, no short or octal forms) and the
// port at most 65535; the connect waits at most the time-out.

namespace corvane {

// A new TCP socket (blocking, close-on-exec), or -1.
int OpenTcpSocket();
// Connects the socket within the time-out; false when the address or port
// is unusable or the connection cannot be made (the socket is then of no
// further use).
bool ConnectSocket(int fd, const char* address, unsigned port, int timeoutMs);
// A connected blocking socket, or -1.
int ConnectTcp(const char* address, unsigned port, int timeoutMs);

}  // namespace corvane
