#pragma once

// A few X11 requests for tests and benchmarks that start the real program under Xvfb: find a
// mapped top-level window by title and ask it to close as a window manager would. Header-only;
// users link libxcb.

#include <xcb/xcb.h>

#include <QByteArray>
#include <QElapsedTimer>
#include <QRect>
#include <QSize>
#include <QThread>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <vector>

namespace halvex::test {

class X11Windows {
 public:
  X11Windows() {
    _c = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(_c)) return;
    _root = xcb_setup_roots_iterator(xcb_get_setup(_c)).data->root;
    _ok = true;
  }
  ~X11Windows() { xcb_disconnect(_c); }
  X11Windows(const X11Windows&) = delete;
  X11Windows& operator=(const X11Windows&) = delete;

  bool ok() const { return _ok; }

  // Every mapped child of the root whose WM_NAME is `title`.
  std::vector<xcb_window_t> viewableWindowsNamed(const QByteArray& title) {
    std::vector<xcb_window_t> found;
    if (!_ok) return found;
    xcb_query_tree_reply_t* tree = xcb_query_tree_reply(_c, xcb_query_tree(_c, _root), nullptr);
    if (!tree) return found;
    const xcb_window_t* children = xcb_query_tree_children(tree);
    const int n = xcb_query_tree_children_length(tree);
    for (int i = 0; i < n; ++i) {
      if (viewable(children[i]) && name(children[i]) == title) found.push_back(children[i]);
    }
    std::free(tree);
    return found;
  }

  // Polls until a window of that title is mapped; the time it took in *elapsedMs.
  std::optional<xcb_window_t> waitForWindow(const QByteArray& title, int timeoutMs) {
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < timeoutMs) {
      const auto w = viewableWindowsNamed(title);
      if (!w.empty()) return w.front();
      QThread::usleep(500);
    }
    return std::nullopt;
  }

  QRect geometry(xcb_window_t w) {
    xcb_get_geometry_reply_t* g = xcb_get_geometry_reply(_c, xcb_get_geometry(_c, w), nullptr);
    if (!g) return {};
    const QRect r(g->x, g->y, g->width, g->height);
    std::free(g);
    return r;
  }

  // The minimum size the window asks the window manager for (WM_NORMAL_HINTS), if any.
  std::optional<QSize> minimumSize(xcb_window_t w) {
    xcb_get_property_reply_t* p = xcb_get_property_reply(
        _c, xcb_get_property(_c, false, w, XCB_ATOM_WM_NORMAL_HINTS, XCB_ATOM_WM_SIZE_HINTS, 0, 18), nullptr);
    if (!p) return std::nullopt;
    std::optional<QSize> size;
    // flags, then x, y, width, height, then the minimum width and height.
    constexpr uint32_t programMinSize = 1u << 4;
    if (p->format == 32 && xcb_get_property_value_length(p) >= int(7 * sizeof(uint32_t))) {
      const auto* v = static_cast<const uint32_t*>(xcb_get_property_value(p));
      if (v[0] & programMinSize) size = QSize(int(v[5]), int(v[6]));
    }
    std::free(p);
    return size;
  }

  // WM_DELETE_WINDOW, the close box's message.
  void requestClose(xcb_window_t w) {
    const xcb_atom_t protocols = atom("WM_PROTOCOLS");
    const xcb_atom_t del = atom("WM_DELETE_WINDOW");
    xcb_client_message_event_t ev;
    std::memset(&ev, 0, sizeof ev);
    ev.response_type = XCB_CLIENT_MESSAGE;
    ev.format = 32;
    ev.window = w;
    ev.type = protocols;
    ev.data.data32[0] = del;
    ev.data.data32[1] = XCB_CURRENT_TIME;
    xcb_send_event(_c, false, w, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&ev));
    xcb_flush(_c);
  }

 private:
  bool viewable(xcb_window_t w) {
    xcb_get_window_attributes_reply_t* a =
        xcb_get_window_attributes_reply(_c, xcb_get_window_attributes(_c, w), nullptr);
    if (!a) return false;
    const bool v = a->map_state == XCB_MAP_STATE_VIEWABLE;
    std::free(a);
    return v;
  }

  QByteArray name(xcb_window_t w) {
    xcb_get_property_reply_t* p = xcb_get_property_reply(
        _c, xcb_get_property(_c, false, w, XCB_ATOM_WM_NAME, XCB_GET_PROPERTY_TYPE_ANY, 0, 256), nullptr);
    if (!p) return {};
    const QByteArray n(static_cast<const char*>(xcb_get_property_value(p)), xcb_get_property_value_length(p));
    std::free(p);
    return n;
  }

  xcb_atom_t atom(const char* n) {
    xcb_intern_atom_reply_t* r =
        xcb_intern_atom_reply(_c, xcb_intern_atom(_c, false, uint16_t(std::strlen(n)), n), nullptr);
    if (!r) return XCB_ATOM_NONE;
    const xcb_atom_t a = r->atom;
    std::free(r);
    return a;
  }

  xcb_connection_t* _c = nullptr;
  xcb_window_t _root = 0;
  bool _ok = false;
};

}  // namespace halvex::test
