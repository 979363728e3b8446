/*
 * Finds the viewable top-level windows whose _NET_WM_PID matches a process on the X server of
 * $DISPLAY, and either asks each to close with a WM_DELETE_WINDOW client message or counts them.
 * Both public functions open their own connection, which the Connection deleter closes on return.
 * Shown walks the root children of every screen, and Atom and PidOf wrap single request/reply
 * round trips.
 */
#include "tests/player/window_close.h"

#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

namespace player_test {

namespace {

// xcb replies are malloc'd, so std::free releases them when the Reply goes out of scope.
template <class T>
using Reply = std::unique_ptr<T, decltype(&std::free)>;

xcb_atom_t Atom(xcb_connection_t* connection, const char* name) {
  // only_if_exists is 0, so the server creates the atom if it is missing.
  const Reply<xcb_intern_atom_reply_t> reply(
      xcb_intern_atom_reply(connection, xcb_intern_atom(connection, 0, std::strlen(name), name), nullptr), &std::free);
  return reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
}

std::int64_t PidOf(xcb_connection_t* connection, xcb_window_t window, xcb_atom_t pidAtom) {
  const Reply<xcb_get_property_reply_t> reply(
      xcb_get_property_reply(connection, xcb_get_property(connection, 0, window, pidAtom, XCB_ATOM_CARDINAL, 0, 1),
                             nullptr),
      &std::free);
  // A missing property or one that is not one 32-bit value gives -1, so that window is not
  // matched.
  if (!reply || xcb_get_property_value_length(reply.get()) != 4) return -1;
  // The unsigned 32-bit value widens to int64 and is never negative.
  return *static_cast<const std::uint32_t*>(xcb_get_property_value(reply.get()));
}

using Connection = std::unique_ptr<xcb_connection_t, decltype(&xcb_disconnect)>;

// The top-level windows of process `pid` that are shown.
std::vector<xcb_window_t> Shown(xcb_connection_t* connection, std::int64_t pid) {
  const xcb_atom_t pidAtom = Atom(connection, "_NET_WM_PID");
  std::vector<xcb_window_t> shown;
  for (xcb_screen_iterator_t screen = xcb_setup_roots_iterator(xcb_get_setup(connection)); screen.rem;
       xcb_screen_next(&screen)) {
    const Reply<xcb_query_tree_reply_t> tree(
        xcb_query_tree_reply(connection, xcb_query_tree(connection, screen.data->root), nullptr), &std::free);
    if (!tree) continue;
    const xcb_window_t* children = xcb_query_tree_children(tree.get());
    for (int i = 0; i < xcb_query_tree_children_length(tree.get()); ++i) {
      // Only direct children of each root are checked; nested windows are not visited.
      if (PidOf(connection, children[i], pidAtom) != pid) continue;
      const Reply<xcb_get_window_attributes_reply_t> attributes(
          xcb_get_window_attributes_reply(connection, xcb_get_window_attributes(connection, children[i]), nullptr),
          &std::free);
      // Unmapped or unviewable windows, and windows whose attributes query fails, are left out.
      if (attributes && attributes->map_state == XCB_MAP_STATE_VIEWABLE) shown.push_back(children[i]);
    }
  }
  return shown;
}

}  // namespace

std::string CloseWindowsOf(std::int64_t pid) {
  if (!std::getenv("DISPLAY")) return "no display server";
  const Connection connection(xcb_connect(nullptr, nullptr), &xcb_disconnect);
  // xcb_connect returns an object even on failure, so the error flag decides.
  if (xcb_connection_has_error(connection.get())) return "the display server cannot be reached";
  const xcb_atom_t protocols = Atom(connection.get(), "WM_PROTOCOLS");
  const xcb_atom_t deleteWindow = Atom(connection.get(), "WM_DELETE_WINDOW");
  const std::vector<xcb_window_t> shown = Shown(connection.get(), pid);
  for (const xcb_window_t window : shown) {
    xcb_client_message_event_t event{};
    event.response_type = XCB_CLIENT_MESSAGE;
    // Format 32 makes the data five 32-bit words: the protocol atom first, then the timestamp.
    event.format = 32;
    event.window = window;
    event.type = protocols;
    event.data.data32[0] = deleteWindow;
    event.data.data32[1] = XCB_CURRENT_TIME;
    // An empty event mask with propagate 0 delivers the event to the client that created the
    // window.
    xcb_send_event(connection.get(), 0, window, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&event));
  }
  // Requests are buffered until flushed; nothing waits for the windows to close.
  xcb_flush(connection.get());
  return !shown.empty() ? std::string() : "no window of process " + std::to_string(pid);
}

int ShownWindowsOf(std::int64_t pid) {
  if (!std::getenv("DISPLAY")) return -1;
  const Connection connection(xcb_connect(nullptr, nullptr), &xcb_disconnect);
  if (xcb_connection_has_error(connection.get())) return -1;
  // A count of 0 means the server was reached but no viewable window matched.
  return int(Shown(connection.get(), pid).size());
}

}  // namespace player_test
