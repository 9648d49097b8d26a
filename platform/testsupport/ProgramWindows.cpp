#include "testsupport/ProgramWindows.h"

#include <signal.h>
#include <sys/wait.h>
#include <xcb/xcb.h>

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

template <typename Reply>
ReplyPtr<Reply> Owned(Reply* reply) {
  return ReplyPtr<Reply>(reply, &std::free);
}

xcb_atom_t Atom(xcb_connection_t* connection, const char* name) {
  const auto reply = Owned(xcb_intern_atom_reply(
      connection, xcb_intern_atom(connection, 0, static_cast<uint16_t>(std::strlen(name)), name), nullptr));
  return reply != nullptr ? reply->atom : static_cast<xcb_atom_t>(XCB_ATOM_NONE);
}

bool IsShown(xcb_connection_t* connection, xcb_window_t window) {
  const auto attributes =
      Owned(xcb_get_window_attributes_reply(connection, xcb_get_window_attributes(connection, window), nullptr));
  return attributes != nullptr && attributes->map_state == XCB_MAP_STATE_VIEWABLE;
}

bool BelongsTo(xcb_connection_t* connection, xcb_window_t window, xcb_atom_t pidAtom, pid_t pid) {
  const auto property = Owned(xcb_get_property_reply(
      connection, xcb_get_property(connection, 0, window, pidAtom, XCB_ATOM_CARDINAL, 0, 1), nullptr));
  if (property == nullptr || property->format != 32 || xcb_get_property_value_length(property.get()) != 4) {
    return false;
  }
  return *static_cast<const uint32_t*>(xcb_get_property_value(property.get())) == static_cast<uint32_t>(pid);
}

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

// Asks every shown top-level window of the process to close; the number
// asked (0 while it shows none, or without an X server).
int CloseShownWindowsOf(pid_t pid) {
  int screenNumber = 0;
  xcb_connection_t* connection = xcb_connect(nullptr, &screenNumber);
  int asked = 0;
  if (xcb_connection_has_error(connection) == 0) {
    xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(connection));
    for (int i = 0; i < screenNumber && screens.rem > 0; ++i) xcb_screen_next(&screens);
    const xcb_atom_t pidAtom = Atom(connection, "_NET_WM_PID");
    const xcb_atom_t protocols = Atom(connection, "WM_PROTOCOLS");
    const xcb_atom_t deleteWindow = Atom(connection, "WM_DELETE_WINDOW");
    const auto tree =
        Owned(xcb_query_tree_reply(connection, xcb_query_tree(connection, screens.data->root), nullptr));
    if (tree != nullptr) {
      const xcb_window_t* children = xcb_query_tree_children(tree.get());
      for (int i = 0; i < xcb_query_tree_children_length(tree.get()); ++i) {
        if (IsShown(connection, children[i]) && BelongsTo(connection, children[i], pidAtom, pid)) {
          AskToClose(connection, children[i], protocols, deleteWindow);
          ++asked;
        }
      }
    }
    xcb_flush(connection);
  }
  xcb_disconnect(connection);
  return asked;
}

bool HasEnded(pid_t pid) {
  siginfo_t info{};
  return waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOHANG | WNOWAIT) != 0 || info.si_pid == pid;
}

}  // namespace

int CloseWindowsUntilEnd(pid_t pid, std::chrono::seconds limit) {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  int asked = 0;
  while (std::chrono::steady_clock::now() < deadline && !HasEnded(pid)) {
    asked += CloseShownWindowsOf(pid);
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  if (!HasEnded(pid)) kill(pid, SIGKILL);
  return asked;
}

std::string ClosedDisplay() {
  // X servers started here (xvfb-run -a counts up from 99) leave a lock
  // file and a socket under /tmp; far above them nobody is expected.
  for (int number = 4000;; ++number) {
    const std::string n = std::to_string(number);
    if (!std::filesystem::exists("/tmp/.X" + n + "-lock") && !std::filesystem::exists("/tmp/.X11-unix/X" + n)) {
      return ":" + n;
    }
  }
}

}  // namespace testsupport
