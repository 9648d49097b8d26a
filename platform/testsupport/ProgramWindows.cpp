/*
 * Finds the windows of a child process on the X server and asks them to close until the process
 * ends. CloseWindowsUntilEnd repeats a look every 100 ms; each look opens its own connection,
 * walks the children of the root window and keeps the viewable ones that carry the process id. A
 * settled flag, carried from look to look, holds back the close requests until the awaited title
 * or a dialog has appeared. The results are merged by window id, and the process is left for the
 * caller to reap.
 */
#include "testsupport/ProgramWindows.h"

#include <signal.h>
#include <sys/wait.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <thread>

namespace testsupport {
namespace {

// A reply of libxcb, freed with free().
template <typename Reply>
using ReplyPtr = std::unique_ptr<Reply, decltype(&std::free)>;

// Takes ownership of a reply that libxcb allocated with malloc. A null reply, meaning the request
// failed, stays null, so callers must test for it before reading.
template <typename Reply>
ReplyPtr<Reply> Owned(Reply* reply) {
  return ReplyPtr<Reply>(reply, &std::free);
}

// The 0 passed as only_if_exists makes the server create an atom it does not know yet, so NONE
// comes back only when the request itself fails.
xcb_atom_t Atom(xcb_connection_t* connection, const char* name) {
  const auto reply = Owned(xcb_intern_atom_reply(
      connection, xcb_intern_atom(connection, 0, static_cast<uint16_t>(std::strlen(name)), name), nullptr));
  return reply != nullptr ? reply->atom : static_cast<xcb_atom_t>(XCB_ATOM_NONE);
}

// Viewable means that the window and all its ancestors are mapped. A window destroyed since the
// tree was read yields no reply and counts as not shown.
bool IsShown(xcb_connection_t* connection, xcb_window_t window) {
  const auto attributes =
      Owned(xcb_get_window_attributes_reply(connection, xcb_get_window_attributes(connection, window), nullptr));
  return attributes != nullptr && attributes->map_state == XCB_MAP_STATE_VIEWABLE;
}

// Lengths are asked for in units of four bytes, so 1 fetches a single 32-bit value. A window
// without the property reports format 0 and is rejected before the value is read.
bool BelongsTo(xcb_connection_t* connection, xcb_window_t window, xcb_atom_t pidAtom, pid_t pid) {
  const auto property = Owned(xcb_get_property_reply(
      connection, xcb_get_property(connection, 0, window, pidAtom, XCB_ATOM_CARDINAL, 0, 1), nullptr));
  if (property == nullptr || property->format != 32 || xcb_get_property_value_length(property.get()) != 4) {
    return false;
  }
  return *static_cast<const uint32_t*>(xcb_get_property_value(property.get())) == static_cast<uint32_t>(pid);
}

// With an empty event mask the server delivers the event to the client that created the window.
// The request is only queued here; the caller has to flush the connection.
void AskToClose(xcb_connection_t* connection, xcb_window_t window, xcb_atom_t protocols, xcb_atom_t deleteWindow) {
  xcb_client_message_event_t event{};
  event.response_type = XCB_CLIENT_MESSAGE;
  event.format = 32;
  event.window = window;
  event.type = protocols;
  event.data.data32[0] = deleteWindow;
  event.data.data32[1] = XCB_CURRENT_TIME;
  xcb_send_event(connection, 0, window, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&event));
}

// A top-level window of the process as one look at the screen finds it.
struct Look {
  xcb_window_t id;
  std::string title;
  bool dialog;
};

// The bytes of a window's property of the type given (empty when it has
// none of that type).
std::string Property(xcb_connection_t* connection, xcb_window_t window, xcb_atom_t name, xcb_atom_t type) {
  // The 4096 counts four-byte units, so at most 16384 bytes are read and a longer value is cut
  // there.
  const auto reply = Owned(
      xcb_get_property_reply(connection, xcb_get_property(connection, 0, window, name, type, 0, 4096), nullptr));
  if (reply == nullptr || reply->type != type || reply->format != 8) return {};
  return std::string(static_cast<const char*>(xcb_get_property_value(reply.get())),
                     static_cast<std::size_t>(xcb_get_property_value_length(reply.get())));
}

// Latin-1 codes equal the first 256 Unicode code points, so two bytes are enough for any of them:
// 0xE9 becomes 0xC3 0xA9, the top two bits in the first byte and the low six in the second.
std::string Latin1ToUtf8(const std::string& text) {
  std::string utf8;
  for (const unsigned char c : text) {
    if (c < 0x80) {
      utf8 += static_cast<char>(c);
    } else {
      utf8 += static_cast<char>(0xC0 | (c >> 6));
      utf8 += static_cast<char>(0x80 | (c & 0x3F));
    }
  }
  return utf8;
}

// The atoms a look reads and sends, interned on its connection.
struct Names {
  xcb_atom_t pid, protocols, deleteWindow, netName, utf8, type, dialog;
};

std::string Title(xcb_connection_t* connection, xcb_window_t window, const Names& names) {
  std::string title = Property(connection, window, names.netName, names.utf8);
  if (title.empty()) title = Latin1ToUtf8(Property(connection, window, XCB_ATOM_WM_NAME, XCB_ATOM_STRING));
  return title;
}

// The type property is a list of atoms in order of preference, so the dialog atom is looked for
// anywhere among its first 32 entries. The length comes in bytes, hence the division by 4.
bool IsDialog(xcb_connection_t* connection, xcb_window_t window, const Names& names) {
  const auto reply = Owned(xcb_get_property_reply(
      connection, xcb_get_property(connection, 0, window, names.type, XCB_ATOM_ATOM, 0, 32), nullptr));
  if (reply == nullptr || reply->format != 32) return false;
  const auto* types = static_cast<const xcb_atom_t*>(xcb_get_property_value(reply.get()));
  const int count = xcb_get_property_value_length(reply.get()) / 4;
  return std::find(types, types + count, names.dialog) != types + count;
}

bool Settles(const Look& look, const std::string& waitForTitle) {
  return look.dialog || look.title.find(waitForTitle) != std::string::npos;
}

using Connection = std::unique_ptr<xcb_connection_t, decltype(&xcb_disconnect)>;

// One look at every shown top-level window of the process, bottom first
// (none without an X server). Once the start has settled (now or before),
// each is asked to close.
std::vector<Look> LookAndClose(pid_t pid, const std::string& waitForTitle, bool& settled) {
  int screenNumber = 0;
  // xcb_connect returns an object even when it fails, so the error has to be asked for separately,
  // and the object still needs xcb_disconnect.
  const Connection connection(xcb_connect(nullptr, &screenNumber), &xcb_disconnect);
  std::vector<Look> found;
  if (xcb_connection_has_error(connection.get()) != 0) return found;
  xcb_connection_t* x = connection.get();
  xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(x));
  // DISPLAY may name a screen, as in ":99.1"; the iterator starts at screen 0 and is stepped to
  // that one.
  for (int i = 0; i < screenNumber && screens.rem > 0; ++i) xcb_screen_next(&screens);
  const Names names{Atom(x, "_NET_WM_PID"),  Atom(x, "WM_PROTOCOLS"), Atom(x, "WM_DELETE_WINDOW"),
                    Atom(x, "_NET_WM_NAME"), Atom(x, "UTF8_STRING"),  Atom(x, "_NET_WM_WINDOW_TYPE"),
                    Atom(x, "_NET_WM_WINDOW_TYPE_DIALOG")};
  const auto tree = Owned(xcb_query_tree_reply(x, xcb_query_tree(x, screens.data->root), nullptr));
  if (tree == nullptr) return found;
  const xcb_window_t* children = xcb_query_tree_children(tree.get());
  for (int i = 0; i < xcb_query_tree_children_length(tree.get()); ++i) {
    if (IsShown(x, children[i]) && BelongsTo(x, children[i], names.pid, pid)) {
      found.push_back({children[i], Title(x, children[i], names), IsDialog(x, children[i], names)});
      // Once true, the flag stays true, so later looks keep asking even when the window that
      // settled the start is gone.
      settled = settled || Settles(found.back(), waitForTitle);
    }
  }
  // Asking only after the whole walk also reaches windows found before the one that settled the
  // start.
  if (settled) {
    for (const Look& look : found) AskToClose(x, look.id, names.protocols, names.deleteWindow);
    // Sent events wait for no reply, so without the flush they could still be in the buffer when
    // the connection closes.
    xcb_flush(x);
  }
  return found;
}

// WNOWAIT leaves the exit status for the caller's own waitpid. With WNOHANG a child still running
// gives 0 and leaves si_pid at the 0 set above. A failing call, as for a pid that is not a child,
// counts as ended, so the loop cannot wait on it.
bool HasEnded(pid_t pid) {
  siginfo_t info{};
  return waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOHANG | WNOWAIT) != 0 || info.si_pid == pid;
}

}  // namespace

std::vector<std::string> Titles(const std::vector<ShownWindow>& windows) {
  std::vector<std::string> titles;
  for (const ShownWindow& window : windows) titles.push_back(window.title);
  return titles;
}

std::vector<ShownWindow> CloseWindowsUntilEnd(pid_t pid, std::chrono::seconds limit,
                                              const std::string& waitForTitle) {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  std::vector<ShownWindow> windows;
  bool settled = waitForTitle.empty();
  while (std::chrono::steady_clock::now() < deadline && !HasEnded(pid)) {
    for (Look& look : LookAndClose(pid, waitForTitle, settled)) {
      const auto known = std::find_if(windows.begin(), windows.end(),
                                      [&look](const ShownWindow& window) { return window.id == look.id; });
      // A window seen before keeps its place and takes the newer title; a window gone from the
      // screen stays in the list.
      if (known != windows.end()) {
        known->title = std::move(look.title);
      } else {
        windows.push_back({look.id, std::move(look.title)});
      }
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  // An unreaped child keeps its pid, so the signal cannot hit another process that was given the
  // same number.
  if (!HasEnded(pid)) kill(pid, SIGKILL);
  return windows;
}

std::string ClosedDisplay() {
  // X servers started here (xvfb-run -a counts up from 99) leave a lock
  // file and a socket under /tmp; far above them nobody is expected.
  for (int number = 4000;; ++number) {
    const std::string n = std::to_string(number);
    // Either trace, the lock file or the socket, marks a number as taken; with neither present for
    // 4000 the answer is ":4000".
    if (!std::filesystem::exists("/tmp/.X" + n + "-lock") && !std::filesystem::exists("/tmp/.X11-unix/X" + n)) {
      return ":" + n;
    }
  }
}

}  // namespace testsupport
