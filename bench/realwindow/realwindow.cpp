// quillmoor-realwindow: drives the running program's real X11 window with real input (XTest) and
// times what the window shows (XDamage), for bench/realwindow.sh. One command a call:
//
//   wait-window SECONDS            wait until the main window is mapped; print its id
//   geometry                       print the window's size
//   click X Y                      left click at X, Y (window coordinates)
//   type TEXT                      type TEXT (ASCII; "\n" is Return, "\t" is Tab, "\b" is BackSpace)
//   key NAME                       one key: Return, Tab, BackSpace, Escape, Down, Up, Left, Right, Home,
//                                  End, Page_Up, Page_Down, F9, space, a character, ctrl+CHARACTER (ctrl+a, ctrl+q), shift+NAME
//   resize W H                     resize the window through the X server and wait for it to repaint
//   screenshot FILE.ppm            save what the window shows
//   screenshot-screen FILE.ppm     save the whole screen (sheets and dialogs are windows of their own)
//   film X Y RECT MS PREFIX        click at X, Y and save RECT at every frame for MS milliseconds, as
//                                  PREFIX-<ms after the click>.ppm
//   wait-quiet MS [RECT]           wait until nothing in RECT (x,y,w,h; default the whole window)
//                                  changed for MS milliseconds (gives up after 20 s)
//   keys RECT WORD...              type each WORD a letter at a time, then erase it with BackSpace,
//                                  timing each key until the pixels in RECT change
//   open X Y RECT                  click at X, Y and time until RECT first changes and until it settles
//   scroll X Y SECONDS             wheel at X, Y at 60 notches a second (direction turning every 2 s),
//                                  timing the gaps between frames in the window
//   resizeloop SECONDS W1 W2 H     resize the window back and forth between widths W1 and W2, a step
//                                  of 16 pixels every 16 ms, timing the gaps between frames
//   idle SECONDS                   no input; the program's CPU time (whole process and main thread),
//                                  the frames the window showed and how often the main thread woke
//   minimised SECONDS              minimise the window (as its title bar's button does), then as idle
//                                  while it is minimised; then restore it and time its first frame
//   now                            print CLOCK_MONOTONIC in milliseconds (the clock of bench/hold_probe.cpp),
//                                  needing no X server
//
// Timings go to standard output as one "name: median … p90 … max … (n)" line each. With --pid PID,
// each event also reports the main thread's CPU time (from /proc/PID/task/PID/schedstat), which a
// loaded machine disturbs far less than the wall-clock figures.

#include <xcb/damage.h>
#include <xcb/xcb.h>
#include <xcb/xfixes.h>
#include <xcb/xtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <poll.h>
#include <time.h>
#include <unistd.h>

namespace {

using Clock = std::chrono::steady_clock;
constexpr const char* kTitle = "Quillmoor Admin";

double msSince(Clock::time_point t) { return std::chrono::duration<double, std::milli>(Clock::now() - t).count(); }

[[noreturn]] void fail(const std::string& message) {
    std::fprintf(stderr, "realwindow: %s\n", message.c_str());
    std::exit(2);
}

struct Rect {
    int x = 0, y = 0, w = 1 << 20, h = 1 << 20;
    bool intersects(int rx, int ry, int rw, int rh) const {
        return rx < x + w && x < rx + rw && ry < y + h && y < ry + rh;
    }
};

Rect parseRect(const std::string& text) {
    Rect r;
    if (std::sscanf(text.c_str(), "%d,%d,%d,%d", &r.x, &r.y, &r.w, &r.h) != 4)
        fail("a rectangle is x,y,w,h: " + text);
    return r;
}

// CPU time in nanoseconds: the main thread's (schedstat) and the whole process's (utime + stime).
struct CpuTimes {
    double mainNs = 0;
    double processNs = 0;
    double mainRuns = 0;  // the times the main thread was put on a core (it woke)
};
int g_pid = 0;

CpuTimes cpuTimes() {
    CpuTimes t;
    if (g_pid <= 0)
        return t;
    std::ifstream sched("/proc/" + std::to_string(g_pid) + "/task/" + std::to_string(g_pid) + "/schedstat");
    double waitedNs = 0;
    sched >> t.mainNs >> waitedNs >> t.mainRuns;
    std::ifstream stat("/proc/" + std::to_string(g_pid) + "/stat");
    std::string line;
    std::getline(stat, line);
    const size_t close = line.rfind(')');
    if (close != std::string::npos) {
        std::istringstream rest(line.substr(close + 2));
        std::string field;
        double utime = 0, stime = 0;
        for (int i = 3; i <= 15 && rest >> field; ++i) {
            if (i == 14)
                utime = std::atof(field.c_str());
            if (i == 15)
                stime = std::atof(field.c_str());
        }
        t.processNs = (utime + stime) * 1e9 / double(sysconf(_SC_CLK_TCK));
    }
    return t;
}

void report(const char* name, std::vector<double> values, const char* unit = "ms") {
    if (values.empty()) {
        std::printf("%s: no samples\n", name);
        return;
    }
    std::sort(values.begin(), values.end());
    const auto at = [&](double q) { return values[std::min(values.size() - 1, size_t(q * double(values.size())))]; };
    std::printf("%s: median %.1f p90 %.1f max %.1f %s (%zu)\n", name, at(0.5), at(0.9), values.back(), unit,
                values.size());
}

class Display {
public:
    Display() {
        m_c = xcb_connect(nullptr, nullptr);
        if (xcb_connection_has_error(m_c))
            fail("cannot connect to the X server (DISPLAY)");
        m_root = xcb_setup_roots_iterator(xcb_get_setup(m_c)).data->root;
        const xcb_query_extension_reply_t* damage = xcb_get_extension_data(m_c, &xcb_damage_id);
        if (!damage || !damage->present)
            fail("the X server has no DAMAGE extension");
        m_damageEvent = damage->first_event;
        free(xcb_xfixes_query_version_reply(m_c, xcb_xfixes_query_version(m_c, 5, 0), nullptr));
        free(xcb_damage_query_version_reply(m_c, xcb_damage_query_version(m_c, 1, 1), nullptr));
        loadKeyboard();
    }
    // Waits for the server to have handled every request (the input sent) before disconnecting.
    ~Display() {
        xcb_aux_sync();
        xcb_disconnect(m_c);
    }

    // The mapped top-level client window whose name is the program's.
    std::optional<xcb_window_t> findWindow() {
        const xcb_atom_t netName = atom("_NET_WM_NAME");
        const xcb_atom_t utf8 = atom("UTF8_STRING");
        std::vector<xcb_window_t> stack{m_root};
        while (!stack.empty()) {
            const xcb_window_t w = stack.back();
            stack.pop_back();
            if (w != m_root && nameOf(w, netName, utf8) == kTitle && isViewable(w))
                return w;
            xcb_query_tree_reply_t* tree = xcb_query_tree_reply(m_c, xcb_query_tree(m_c, w), nullptr);
            if (!tree)
                continue;
            const xcb_window_t* children = xcb_query_tree_children(tree);
            for (int i = 0; i < xcb_query_tree_children_length(tree); ++i)
                stack.push_back(children[i]);
            free(tree);
        }
        return std::nullopt;
    }

    void attach(xcb_window_t window) {
        m_window = window;
        m_damage = xcb_generate_id(m_c);
        xcb_damage_create(m_c, m_damage, m_window, XCB_DAMAGE_REPORT_LEVEL_RAW_RECTANGLES);
        const uint32_t mask = XCB_EVENT_MASK_STRUCTURE_NOTIFY;
        xcb_change_window_attributes(m_c, m_window, XCB_CW_EVENT_MASK, &mask);
        xcb_flush(m_c);
    }

    std::pair<int, int> size() {
        xcb_get_geometry_reply_t* g = xcb_get_geometry_reply(m_c, xcb_get_geometry(m_c, m_window), nullptr);
        if (!g)
            fail("the window went away");
        const std::pair<int, int> s{g->width, g->height};
        free(g);
        return s;
    }

    // Waits up to `timeoutMs` for damage in `region`; the time it came, or nullopt. With `within`, the
    // damage may be anywhere, and `*within` says whether it touched `region`.
    std::optional<Clock::time_point> waitDamage(const Rect& region, double timeoutMs, bool* within = nullptr) {
        const Clock::time_point start = Clock::now();
        for (;;) {
            while (xcb_generic_event_t* e = xcb_poll_for_event(m_c)) {
                const bool hit = isDamageIn(e, within ? Rect{} : region);
                if (hit && within)
                    *within = isDamageIn(e, region);
                free(e);
                if (hit)
                    return Clock::now();
            }
            const double left = timeoutMs - msSince(start);
            if (left <= 0)
                return std::nullopt;
            pollfd fd{xcb_get_file_descriptor(m_c), POLLIN, 0};
            ::poll(&fd, 1, std::max(1, int(left)));
            if (xcb_connection_has_error(m_c))
                fail("lost the X server");
        }
    }

    // Waits until `region` has had no damage for `quietMs`; false when it never settles within `limitMs`.
    bool waitQuiet(const Rect& region, double quietMs, double limitMs = 20000) {
        const Clock::time_point start = Clock::now();
        while (msSince(start) < limitMs) {
            if (!waitDamage(region, quietMs))
                return true;
        }
        return false;
    }

    // Everything already queued, read and dropped.
    void drain() {
        xcb_aux_sync();
        while (xcb_generic_event_t* e = xcb_poll_for_event(m_c))
            free(e);
    }

    void motion(int x, int y) {
        const auto [rx, ry] = toRoot(x, y);
        xcb_test_fake_input(m_c, XCB_MOTION_NOTIFY, 0, XCB_CURRENT_TIME, m_root, int16_t(rx), int16_t(ry), 0);
        xcb_flush(m_c);
    }
    void button(uint8_t number) {
        xcb_test_fake_input(m_c, XCB_BUTTON_PRESS, number, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
        xcb_test_fake_input(m_c, XCB_BUTTON_RELEASE, number, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
        xcb_flush(m_c);
    }
    void click(int x, int y) {
        motion(x, y);
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
        button(1);
    }

    // Presses and releases the key of `keysym` (with Shift or Control when asked or needed).
    void key(uint32_t keysym, bool control = false, bool withShift = false) {
        bool shift = withShift;
        const xcb_keycode_t code = keycodeOf(keysym, shift);
        shift = shift || withShift;
        bool ignored = false;
        const xcb_keycode_t shiftCode = keycodeOf(0xffe1, ignored);    // Shift_L
        const xcb_keycode_t controlCode = keycodeOf(0xffe3, ignored);  // Control_L
        if (control)
            fake(XCB_KEY_PRESS, controlCode);
        if (shift)
            fake(XCB_KEY_PRESS, shiftCode);
        fake(XCB_KEY_PRESS, code);
        fake(XCB_KEY_RELEASE, code);
        if (shift)
            fake(XCB_KEY_RELEASE, shiftCode);
        if (control)
            fake(XCB_KEY_RELEASE, controlCode);
        xcb_flush(m_c);
    }
    static uint32_t keysymOf(char c) {
        switch (c) {
        case '\n': return 0xff0d;
        case '\t': return 0xff09;
        case '\b': return 0xff08;
        default: return uint32_t(static_cast<unsigned char>(c));  // Latin-1 keysyms are the characters
        }
    }
    static uint32_t keysymNamed(const std::string& name) {
        if (name == "Return") return 0xff0d;
        if (name == "Tab") return 0xff09;
        if (name == "BackSpace") return 0xff08;
        if (name == "Escape") return 0xff1b;
        if (name == "Down") return 0xff54;
        if (name == "Up") return 0xff52;
        if (name == "Left") return 0xff51;
        if (name == "Right") return 0xff53;
        if (name == "Home") return 0xff50;
        if (name == "End") return 0xff57;
        if (name == "Page_Up") return 0xff55;
        if (name == "Page_Down") return 0xff56;
        if (name == "F9") return 0xffc6;
        if (name == "space") return 0x20;
        if (name.size() == 1) return keysymOf(name[0]);
        fail("unknown key " + name);
    }

    void configure(int w, int h) {
        const uint32_t values[] = {uint32_t(w), uint32_t(h)};
        xcb_configure_window(m_c, m_window, XCB_CONFIG_WINDOW_WIDTH | XCB_CONFIG_WINDOW_HEIGHT, values);
        xcb_flush(m_c);
    }

    void screenshot(const std::string& file) { screenshot(file, Rect{0, 0, size().first, size().second}); }
    void screenshotScreen(const std::string& file) {
        const xcb_window_t window = m_window;
        m_window = m_root;
        screenshot(file);
        m_window = window;
    }

    // Saves `area` of the window as a binary PPM.
    void screenshot(const std::string& file, const Rect& area) {
        const int w = area.w;
        const int h = area.h;
        xcb_get_image_reply_t* image = xcb_get_image_reply(
            m_c, xcb_get_image(m_c, XCB_IMAGE_FORMAT_Z_PIXMAP, m_window, int16_t(area.x), int16_t(area.y), uint16_t(w), uint16_t(h), ~0u),
            nullptr);
        if (!image)
            fail("cannot read the window's pixels");
        const uint8_t* data = xcb_get_image_data(image);
        const int length = xcb_get_image_data_length(image);
        if (length < w * h * 4)
            fail("the window's pixels are not 32 bits each");
        FILE* out = std::fopen(file.c_str(), "wb");
        if (!out)
            fail("cannot write " + file);
        std::fprintf(out, "P6\n%d %d\n255\n", w, h);
        std::vector<uint8_t> row(size_t(w) * 3);
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                const uint8_t* px = data + (size_t(y) * size_t(w) + size_t(x)) * 4;  // BGRX
                row[size_t(x) * 3] = px[2];
                row[size_t(x) * 3 + 1] = px[1];
                row[size_t(x) * 3 + 2] = px[0];
            }
            std::fwrite(row.data(), 1, row.size(), out);
        }
        std::fclose(out);
        free(image);
    }

    xcb_window_t window() const { return m_window; }

    // Asks the window manager to minimise the window (ICCCM WM_CHANGE_STATE, IconicState), as the
    // title bar's button does, and waits until it is no longer viewable.
    void minimise() {
        xcb_client_message_event_t event{};
        event.response_type = XCB_CLIENT_MESSAGE;
        event.format = 32;
        event.window = m_window;
        event.type = atom("WM_CHANGE_STATE");
        event.data.data32[0] = 3;  // IconicState
        xcb_send_event(m_c, 0, m_root, XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                       reinterpret_cast<const char*>(&event));
        xcb_flush(m_c);
        const Clock::time_point start = Clock::now();
        while (isViewable(m_window)) {
            if (msSince(start) > 5000)
                fail("the window manager did not minimise the window");
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    }
    // Brings the minimised window back (the client maps it again, as ICCCM has it).
    void restore() {
        xcb_map_window(m_c, m_window);
        xcb_flush(m_c);
    }

private:
    void xcb_aux_sync() { free(xcb_get_input_focus_reply(m_c, xcb_get_input_focus(m_c), nullptr)); }

    bool isDamageIn(xcb_generic_event_t* e, const Rect& region) const {
        if ((e->response_type & 0x7f) != m_damageEvent + XCB_DAMAGE_NOTIFY)
            return false;
        const auto* d = reinterpret_cast<const xcb_damage_notify_event_t*>(e);
        return d->drawable == m_window && region.intersects(d->area.x, d->area.y, d->area.width, d->area.height);
    }

    void fake(uint8_t type, xcb_keycode_t code) {
        xcb_test_fake_input(m_c, type, code, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
    }

    std::pair<int, int> toRoot(int x, int y) {
        xcb_translate_coordinates_reply_t* t = xcb_translate_coordinates_reply(
            m_c, xcb_translate_coordinates(m_c, m_window, m_root, int16_t(x), int16_t(y)), nullptr);
        if (!t)
            fail("cannot place the pointer");
        const std::pair<int, int> p{t->dst_x, t->dst_y};
        free(t);
        return p;
    }

    void loadKeyboard() {
        const xcb_setup_t* setup = xcb_get_setup(m_c);
        m_minKey = setup->min_keycode;
        xcb_get_keyboard_mapping_reply_t* map = xcb_get_keyboard_mapping_reply(
            m_c, xcb_get_keyboard_mapping(m_c, setup->min_keycode, uint8_t(setup->max_keycode - setup->min_keycode + 1)),
            nullptr);
        if (!map)
            fail("cannot read the keyboard map");
        m_perCode = map->keysyms_per_keycode;
        const xcb_keysym_t* syms = xcb_get_keyboard_mapping_keysyms(map);
        m_keysyms.assign(syms, syms + xcb_get_keyboard_mapping_keysyms_length(map));
        free(map);
    }
    xcb_keycode_t keycodeOf(uint32_t keysym, bool& shift) const {
        for (int column = 0; column < std::min(2, m_perCode); ++column)
            for (size_t i = 0; i * size_t(m_perCode) + size_t(column) < m_keysyms.size(); ++i)
                if (m_keysyms[i * size_t(m_perCode) + size_t(column)] == keysym) {
                    shift = column == 1;
                    return xcb_keycode_t(m_minKey + i);
                }
        fail("no key types keysym " + std::to_string(keysym));
    }

    xcb_atom_t atom(const char* name) {
        xcb_intern_atom_reply_t* r =
            xcb_intern_atom_reply(m_c, xcb_intern_atom(m_c, 0, uint16_t(std::strlen(name)), name), nullptr);
        const xcb_atom_t a = r ? r->atom : xcb_atom_t(XCB_ATOM_NONE);
        free(r);
        return a;
    }
    std::string nameOf(xcb_window_t w, xcb_atom_t property, xcb_atom_t type) {
        xcb_get_property_reply_t* r =
            xcb_get_property_reply(m_c, xcb_get_property(m_c, 0, w, property, type, 0, 256), nullptr);
        std::string name;
        if (r && xcb_get_property_value_length(r) > 0)
            name.assign(static_cast<const char*>(xcb_get_property_value(r)), size_t(xcb_get_property_value_length(r)));
        free(r);
        return name;
    }
    bool isViewable(xcb_window_t w) {
        xcb_get_window_attributes_reply_t* a =
            xcb_get_window_attributes_reply(m_c, xcb_get_window_attributes(m_c, w), nullptr);
        const bool viewable = a && a->map_state == XCB_MAP_STATE_VIEWABLE;
        free(a);
        return viewable;
    }

    xcb_connection_t* m_c = nullptr;
    xcb_window_t m_root = 0;
    xcb_window_t m_window = 0;
    xcb_damage_damage_t m_damage = 0;
    uint8_t m_damageEvent = 0;
    int m_minKey = 8;
    int m_perCode = 1;
    std::vector<xcb_keysym_t> m_keysyms;
};

xcb_window_t waitWindow(Display& d, double seconds) {
    const Clock::time_point start = Clock::now();
    while (msSince(start) < seconds * 1000) {
        if (const auto w = d.findWindow())
            return *w;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    fail("the program's window did not appear");
}

// Times each key of each word, then each BackSpace erasing it: from the key press to the first change in
// `region` (the list), and to the last change anywhere before the window rests for 150 ms. A key that
// changes nothing in `region` (the same cards still show) counts only in the second figure.
int keys(Display& d, const Rect& region, const std::vector<std::string>& words) {
    std::vector<double> all, first, rest, erase, settled, cpuAll;
    int unchanged = 0;
    for (const std::string& word : words) {
        for (size_t i = 0; i < 2 * word.size(); ++i) {
            const bool typing = i < word.size();
            d.waitQuiet(Rect{}, 150, 3000);
            d.drain();
            const CpuTimes before = cpuTimes();
            const Clock::time_point t0 = Clock::now();
            d.key(typing ? Display::keysymOf(word[i]) : 0xff08);
            std::optional<double> shown;
            Clock::time_point last = t0;
            bool inRegion = false;
            // The first change may take long on a loaded machine; after it, the window rests once nothing
            // changes for 150 ms.
            bool any = false;
            while (const auto t = d.waitDamage(region, any ? (msSince(t0) < 3000 ? 150 : 0) : 2000, &inRegion)) {
                any = true;
                last = *t;
                if (inRegion && !shown)
                    shown = std::chrono::duration<double, std::milli>(*t - t0).count();
            }
            const CpuTimes after = cpuTimes();
            settled.push_back(std::chrono::duration<double, std::milli>(last - t0).count());
            if (g_pid > 0)
                cpuAll.push_back((after.mainNs - before.mainNs) / 1e6);
            if (!shown) {
                ++unchanged;
                continue;
            }
            all.push_back(*shown);
            (typing ? (i == 0 ? first : rest) : erase).push_back(*shown);
        }
    }
    report("key to list pixels, every key", all);
    report("key to list pixels, first letter of a word", first);
    report("key to list pixels, further letters", rest);
    report("key to list pixels, BackSpace", erase);
    report("key to settled window", settled);
    std::printf("keys that left the list's pixels as they were: %d\n", unchanged);
    if (g_pid > 0)
        report("main-thread CPU per key", cpuAll, "ms CPU");
    return 0;
}

int open(Display& d, int x, int y, const Rect& region) {
    d.waitQuiet(Rect{}, 300, 10000);
    d.drain();
    const CpuTimes before = cpuTimes();
    const Clock::time_point t0 = Clock::now();
    d.click(x, y);
    const auto shown = d.waitDamage(region, 10000);
    Clock::time_point last = shown.value_or(t0);
    while (const auto more = d.waitDamage(region, 500))
        last = *more;
    const CpuTimes after = cpuTimes();
    std::printf("open: first change %.1f ms, settled %.1f ms",
                shown ? std::chrono::duration<double, std::milli>(*shown - t0).count() : -1.0,
                std::chrono::duration<double, std::milli>(last - t0).count());
    if (g_pid > 0)
        std::printf(", main-thread CPU %.1f ms", (after.mainNs - before.mainNs) / 1e6);
    std::printf("\n");
    return 0;
}

// Clicks at `x`, `y` and saves `region` as `prefix`-<ms since the click>.ppm at every frame in it for
// `ms` milliseconds: a film of an entrance, to look at frame by frame.
int film(Display& d, int x, int y, const Rect& region, double ms, const std::string& prefix) {
    d.waitQuiet(Rect{}, 300, 10000);
    d.drain();
    const Clock::time_point t0 = Clock::now();
    d.click(x, y);
    int frames = 0;
    while (std::chrono::duration<double, std::milli>(Clock::now() - t0).count() < ms) {
        const auto shown = d.waitDamage(region, 200);
        if (!shown)
            continue;
        const double at = std::chrono::duration<double, std::milli>(*shown - t0).count();
        char name[64];
        std::snprintf(name, sizeof name, "-%06.1f.ppm", at);
        d.screenshot(prefix + name, region);
        ++frames;
    }
    std::printf("film: %d frames\n", frames);
    return 0;
}

// Frames are damage that arrives together: events less than 3 ms apart belong to one frame.
struct FrameLog {
    std::vector<Clock::time_point> frames;
    // Each input as sent, and how late against its schedule (this driver, too, waits to be woken:
    // on a virtual machine an idle core can take over 10 ms to wake).
    std::vector<std::pair<Clock::time_point, double>> inputs;
    void damage(Clock::time_point t) {
        if (frames.empty() || std::chrono::duration<double, std::milli>(t - frames.back()).count() > 3)
            frames.push_back(t);
    }
    std::vector<double> gaps() const {
        std::vector<double> g;
        for (size_t i = 1; i < frames.size(); ++i)
            g.push_back(std::chrono::duration<double, std::milli>(frames[i] - frames[i - 1]).count());
        return g;
    }
};

void reportFrames(const char* name, const FrameLog& log, double seconds) {
    const std::vector<double> gaps = log.gaps();
    std::printf("%s: %.1f frames a second\n", name, double(log.frames.size()) / seconds);
    report("gap between frames", gaps);
    std::printf("gaps over 33 ms: %zu, over 100 ms: %zu\n",
                size_t(std::count_if(gaps.begin(), gaps.end(), [](double g) { return g > 33; })),
                size_t(std::count_if(gaps.begin(), gaps.end(), [](double g) { return g > 100; })));
    // When they ended, on the clock of `now` and of the hold probe, to set beside holds and the log.
    for (size_t i = 0; i < gaps.size(); ++i) {
        if (gaps[i] <= 33)
            continue;
        // A gap whose inputs went out late says as much of this driver as of the program.
        double late = 0;
        for (const auto& [sent, lateness] : log.inputs)
            if (sent > log.frames[i] && sent <= log.frames[i + 1])
                late = std::max(late, lateness);
        std::printf("  gap of %.1f ms ending at %.1f", gaps[i],
                    std::chrono::duration<double, std::milli>(log.frames[i + 1].time_since_epoch()).count());
        if (late > 4)
            std::printf(" (an input in it went out %.1f ms late)", late);
        std::printf("\n");
    }
    if (!log.inputs.empty()) {
        const auto late = size_t(std::count_if(log.inputs.begin(), log.inputs.end(), [](const auto& input) { return input.second > 8; }));
        std::printf("inputs sent over 8 ms late: %zu of %zu\n", late, log.inputs.size());
    }
}

// Calls `input` every `period` for `seconds` (with the milliseconds gone), logging the window's frames
// meanwhile; reports them and the main thread's CPU time per input.
template <typename Input>
void drive(Display& d, double seconds, std::chrono::microseconds period, const char* name, const char* perInput,
           Input input) {
    d.waitQuiet(Rect{}, 300, 5000);
    d.drain();
    FrameLog log;
    const CpuTimes before = cpuTimes();
    const Clock::time_point start = Clock::now();
    Clock::time_point next = start;
    int inputs = 0;
    while (msSince(start) < seconds * 1000) {
        input(msSince(start));
        const Clock::time_point sent = Clock::now();
        log.inputs.emplace_back(sent, std::chrono::duration<double, std::milli>(sent - next).count());
        ++inputs;
        next += period;
        while (Clock::now() < next) {
            const double left = std::chrono::duration<double, std::milli>(next - Clock::now()).count();
            if (const auto t = d.waitDamage(Rect{}, std::max(0.5, left)))
                log.damage(*t);
        }
    }
    const CpuTimes after = cpuTimes();
    // QUILLMOOR_BENCH_FRAMES=FILE: each input ("i") and frame ("f") on the clock of `now`, to read a
    // gap's shape (a frame missed, or frames that came late and then bunched).
    if (const char* framesFile = std::getenv("QUILLMOOR_BENCH_FRAMES")) {
        std::vector<std::pair<Clock::time_point, char>> events;
        for (const auto& [sent, lateness] : log.inputs)
            events.emplace_back(sent, 'i');
        for (const Clock::time_point& frame : log.frames)
            events.emplace_back(frame, 'f');
        std::sort(events.begin(), events.end());
        std::ofstream out(framesFile);
        for (const auto& [t, kind] : events)
            out << kind << ' ' << std::fixed << std::chrono::duration<double, std::milli>(t.time_since_epoch()).count()
                << '\n';
    }
    reportFrames(name, log, seconds);
    if (g_pid > 0)
        std::printf("main-thread CPU per %s: %.2f ms\n", perInput, (after.mainNs - before.mainNs) / 1e6 / inputs);
}

int scroll(Display& d, int x, int y, double seconds) {
    d.motion(x, y);
    drive(d, seconds, std::chrono::microseconds(16667), "scrolling", "wheel notch",
          [&](double ms) { d.button(int(ms / 2000) % 2 == 0 ? 5 : 4); });
    return 0;
}

int resizeLoop(Display& d, double seconds, int w1, int w2, int h) {
    d.configure(w1, h);
    int w = w1, step = 16;
    drive(d, seconds, std::chrono::microseconds(16000), "resizing", "resize step", [&](double) {
        w += step;
        if (w >= std::max(w1, w2) || w <= std::min(w1, w2))
            step = -step;
        d.configure(w, h);
    });
    return 0;
}

int idle(Display& d, double seconds) {
    if (g_pid <= 0)
        fail("idle needs --pid");
    d.drain();
    std::vector<double> perSecond;
    FrameLog log;
    const CpuTimes first = cpuTimes();
    CpuTimes last = first;
    const Clock::time_point start = Clock::now();
    for (int s = 1; s <= int(seconds); ++s) {
        while (msSince(start) < s * 1000.0)
            if (const auto t = d.waitDamage(Rect{}, std::max(1.0, s * 1000.0 - msSince(start))))
                log.damage(*t);
        const CpuTimes now = cpuTimes();
        perSecond.push_back((now.mainNs - last.mainNs) / 1e7);  // % of a core over one second
        last = now;
    }
    const double wall = msSince(start) * 1e6;
    std::printf("idle over %.0f s: process %.2f %% of a core, main thread %.2f %%, %.1f frames a second shown, main "
                "thread woken %.1f times a second\n",
                seconds, 100 * (last.processNs - first.processNs) / wall, 100 * (last.mainNs - first.mainNs) / wall,
                double(log.frames.size()) / seconds, (last.mainRuns - first.mainRuns) * 1e9 / wall);
    report("main thread, % of a core each second", perSecond, "%");
    return 0;
}

double monotonicMs() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) * 1e-6;
}

// Minimises the window, measures the program for `seconds` while it is minimised, then restores it and
// times its first frame. The minimised stretch is printed on the clock of `now` ("minimised from A to
// B"), for the hold probe's count of the pictures sent meanwhile.
int minimised(Display& d, double seconds) {
    if (g_pid <= 0)
        fail("minimised needs --pid");
    d.minimise();
    std::this_thread::sleep_for(std::chrono::seconds(1));
    const double from = monotonicMs();
    const CpuTimes before = cpuTimes();
    const Clock::time_point start = Clock::now();
    std::this_thread::sleep_for(std::chrono::microseconds(int64_t(seconds * 1e6)));
    const CpuTimes after = cpuTimes();
    const double wall = msSince(start) * 1e6;
    const double to = monotonicMs();
    std::printf("minimised over %.0f s: process %.2f %% of a core, main thread %.2f %%, main thread woken %.1f times a "
                "second\n",
                seconds, 100 * (after.processNs - before.processNs) / wall, 100 * (after.mainNs - before.mainNs) / wall,
                (after.mainRuns - before.mainRuns) * 1e9 / wall);
    std::printf("minimised from %.1f to %.1f\n", from, to);
    d.drain();
    const Clock::time_point restored = Clock::now();
    d.restore();
    const auto shown = d.waitDamage(Rect{}, 5000);
    if (!shown)
        fail("the window showed nothing after it was restored");
    // The window's own frames, after the repaint of its exposed contents: motion resumed.
    d.waitDamage(Rect{}, 200);
    FrameLog log;
    const Clock::time_point counting = Clock::now();
    while (msSince(counting) < 2000)
        if (const auto t = d.waitDamage(Rect{}, std::max(1.0, 2000 - msSince(counting))))
            log.damage(*t);
    std::printf("restored: first picture after %.1f ms, then %.1f frames a second shown\n",
                std::chrono::duration<double, std::milli>(*shown - restored).count(), double(log.frames.size()) / 2.0);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    if (args.size() >= 2 && args[0] == "--pid") {
        g_pid = std::atoi(args[1].c_str());
        args.erase(args.begin(), args.begin() + 2);
    }
    if (args.empty())
        fail("no command (see the head of bench/realwindow/realwindow.cpp)");
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    if (args[0] == "now") {
        timespec t{};
        clock_gettime(CLOCK_MONOTONIC, &t);
        std::printf("%.1f\n", double(t.tv_sec) * 1e3 + double(t.tv_nsec) * 1e-6);
        return 0;
    }
    Display d;
    const std::string& cmd = args[0];
    const auto need = [&](size_t n) {
        if (args.size() < n + 1)
            fail(cmd + " needs " + std::to_string(n) + " arguments");
    };
    if (cmd == "wait-window") {
        need(1);
        std::printf("%u\n", waitWindow(d, std::atof(args[1].c_str())));
        return 0;
    }
    d.attach(waitWindow(d, 10));
    if (cmd == "geometry") {
        const auto [w, h] = d.size();
        std::printf("%d %d\n", w, h);
    } else if (cmd == "click") {
        need(2);
        d.click(std::atoi(args[1].c_str()), std::atoi(args[2].c_str()));
    } else if (cmd == "type") {
        need(1);
        for (char c : args[1]) {
            d.key(Display::keysymOf(c));
            std::this_thread::sleep_for(std::chrono::milliseconds(15));
        }
    } else if (cmd == "key") {
        need(1);
        if (args[1].size() == 6 && args[1].rfind("ctrl+", 0) == 0)
            d.key(static_cast<unsigned char>(args[1][5]), true);
        else if (args[1].rfind("shift+", 0) == 0)
            d.key(Display::keysymNamed(args[1].substr(6)), false, true);
        else
            d.key(Display::keysymNamed(args[1]));
    } else if (cmd == "resize") {
        need(2);
        d.configure(std::atoi(args[1].c_str()), std::atoi(args[2].c_str()));
        d.waitQuiet(Rect{}, 300, 10000);
    } else if (cmd == "screenshot") {
        need(1);
        d.screenshot(args[1]);
    } else if (cmd == "screenshot-screen") {
        // The whole screen: the program's sheets and dialogs are windows of their own.
        need(1);
        d.screenshotScreen(args[1]);
    } else if (cmd == "wait-quiet") {
        need(1);
        const bool quiet = d.waitQuiet(args.size() > 2 ? parseRect(args[2]) : Rect{}, std::atof(args[1].c_str()));
        return quiet ? 0 : 1;
    } else if (cmd == "keys") {
        need(2);
        return keys(d, parseRect(args[1]), std::vector<std::string>(args.begin() + 2, args.end()));
    } else if (cmd == "open") {
        need(3);
        return open(d, std::atoi(args[1].c_str()), std::atoi(args[2].c_str()), parseRect(args[3]));
    } else if (cmd == "film") {
        need(5);
        return film(d, std::atoi(args[1].c_str()), std::atoi(args[2].c_str()), parseRect(args[3]), std::atof(args[4].c_str()),
                    args[5]);
    } else if (cmd == "scroll") {
        need(3);
        return scroll(d, std::atoi(args[1].c_str()), std::atoi(args[2].c_str()), std::atof(args[3].c_str()));
    } else if (cmd == "resizeloop") {
        need(4);
        return resizeLoop(d, std::atof(args[1].c_str()), std::atoi(args[2].c_str()), std::atoi(args[3].c_str()),
                          std::atoi(args[4].c_str()));
    } else if (cmd == "idle") {
        need(1);
        return idle(d, std::atof(args[1].c_str()));
    } else if (cmd == "minimised") {
        need(1);
        return minimised(d, std::atof(args[1].c_str()));
    } else {
        fail("unknown command " + cmd);
    }
    return 0;
}
