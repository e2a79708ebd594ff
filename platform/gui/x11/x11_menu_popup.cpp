// The option menu's pop-up on Linux: an override-redirect X11 window under the menu control, with
// the entries in columns, the current one checked and the one under the mouse highlighted. It
// holds the pointer and keyboard grab until a pick (click or Return) or a dismissal (click outside,
// Escape). Headless frames have no window to anchor to and get no pick.
#include <X11/Xlib.h>
#include <X11/keysym.h>
#include <cairo-xlib.h>
#include <poll.h>

#include <algorithm>
#include <cstdint>

#include "platform/gui/menu_columns.h"
#include "platform/gui/menu_popup.h"

namespace tapestrine::gui::platform {

namespace {

// Each entry, separators included, takes one row of this height, so row index times 16 gives its
// top.
constexpr int kRowHeight = 16;
// A separator's line is drawn 7 pixels into its 16-pixel row.
constexpr int kSeparatorHeight = 7;
// One size for measuring in textWidth and drawing in paint, so measured widths match drawn text.
constexpr double kFontSize = 12;

struct Layout {
    int columns = 1;
    int perColumn = 1;
    int columnWidth = 100;
    int width = 100;
    int height = 16;
};

// Measures on a throwaway 1x1 surface, created and destroyed per call; x_advance is how far the
// pen moves past the text.
double textWidth(const std::string& text) {
    cairo_surface_t* scratch = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 1, 1);
    cairo_t* cr = cairo_create(scratch);
    cairo_select_font_face(cr, "sans-serif", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr, kFontSize);
    cairo_text_extents_t extents;
    cairo_text_extents(cr, text.c_str(), &extents);
    cairo_destroy(cr);
    cairo_surface_destroy(scratch);
    return extents.x_advance;
}

// The columns as the request asks for them, or longer (or narrower) where the screen is too small.
Layout layoutOf(const MenuPopupRequest& request, int screenWidth, int screenHeight) {
    Layout layout;
    const int count = static_cast<int>(request.entries.size());
    double widest = 40;
    // 40 is the narrowest text width allowed, even when every title is shorter.
    for (const MenuPopupEntry& entry : request.entries) widest = std::max(widest, textWidth(entry.title));
    // The 28 pixels cover the 20 before the text (check mark area) and 8 after it: a widest title
    // of 72 asks for columns 100 wide.
    const MenuColumns fit = fitMenuColumns(count, request.itemsPerColumn, static_cast<int>(widest) + 28, kRowHeight,
                                           screenWidth, screenHeight);
    layout.perColumn = fit.perColumn;
    layout.columns = fit.columns;
    layout.columnWidth = fit.columnWidth;
    // The pop-up is exactly the columns side by side and one full column tall; a shorter last
    // column leaves blank space.
    layout.width = layout.columns * layout.columnWidth;
    layout.height = layout.perColumn * kRowHeight;
    return layout;
}

// Entry under (x, y) in the pop-up, or -1.
int entryAt(const Layout& layout, const MenuPopupRequest& request, int x, int y) {
    if (x < 0 || y < 0 || x >= layout.width || y >= layout.height) return -1;
    // Entries fill columns top to bottom: with perColumn 10 and columnWidth 100, the point (150,
    // 35) is column 1, row 2, so index 12.
    const int index = (x / layout.columnWidth) * layout.perColumn + y / kRowHeight;
    // The last column may be partly empty, so points below its last entry hit nothing.
    if (index >= static_cast<int>(request.entries.size())) return -1;
    const MenuPopupEntry& entry = request.entries[static_cast<size_t>(index)];
    // Separators and disabled entries cannot be picked or hovered.
    return entry.separator || !entry.enabled ? -1 : index;
}

// Drawn into an image first and copied to the window in one step, so the list never shows half
// drawn.
void paint(cairo_surface_t* target, const Layout& layout, const MenuPopupRequest& request, int hovered) {
    cairo_surface_t* image = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, layout.width, layout.height);
    cairo_t* cr = cairo_create(image);
    cairo_set_source_rgb(cr, 0.94, 0.94, 0.94);
    cairo_paint(cr);
    cairo_select_font_face(cr, "sans-serif", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr, kFontSize);
    for (size_t i = 0; i < request.entries.size(); ++i) {
        const MenuPopupEntry& entry = request.entries[i];
        // Same column-major order as entryAt, so a drawn row and a hit row always agree.
        const int x = static_cast<int>(i) / layout.perColumn * layout.columnWidth;
        const int y = static_cast<int>(i) % layout.perColumn * kRowHeight;
        if (entry.separator) {
            cairo_set_source_rgb(cr, 0.6, 0.6, 0.6);
            // A 1-pixel line inset 4 pixels on each side of the column.
            cairo_rectangle(cr, x + 4, y + kSeparatorHeight, layout.columnWidth - 8, 1);
            cairo_fill(cr);
            continue;
        }
        if (static_cast<int>(i) == hovered) {
            cairo_set_source_rgb(cr, 0.20, 0.40, 0.75);
            cairo_rectangle(cr, x, y, layout.columnWidth, kRowHeight);
            cairo_fill(cr);
        }
        // Disabled titles are grey, the hovered one white on the blue bar, the rest black.
        const double shade = !entry.enabled ? 0.55 : (static_cast<int>(i) == hovered ? 1.0 : 0.0);
        cairo_set_source_rgb(cr, shade, shade, shade);
        // The current choice gets a 6x6 square in the 20-pixel margin left of the text.
        if (entry.checked) {
            cairo_rectangle(cr, x + 6, y + 5, 6, 6);
            cairo_fill(cr);
        }
        // A column narrowed to fit the screen cuts its texts at its edge.
        cairo_save(cr);
        cairo_rectangle(cr, x, y, layout.columnWidth, kRowHeight);
        cairo_clip(cr);
        // The baseline sits 12 pixels down in the 16-pixel row.
        cairo_move_to(cr, x + 20, y + 12);
        cairo_show_text(cr, entry.title.c_str());
        cairo_restore(cr);
    }
    cairo_destroy(cr);
    cairo_t* screen = cairo_create(target);
    cairo_set_source_surface(screen, image, 0, 0);
    // SOURCE replaces the window's pixels instead of blending over the previous frame.
    cairo_set_operator(screen, CAIRO_OPERATOR_SOURCE);
    cairo_paint(screen);
    cairo_destroy(screen);
    cairo_surface_destroy(image);
    // Flushes cairo's pending drawing to the X surface.
    cairo_surface_flush(target);
}

class X11MenuPopup final : public MenuPopupBackend {
public:
    // Answers the picked entry's index, or -1 when dismissed or when anything fails.
    int32_t popup(const MenuPopupRequest& request) override {
        // Returns before opening a display when there is nothing to anchor to or nothing to show.
        if (!request.parentWindow || request.entries.empty()) return -1;
        // A connection of the pop-up's own, closed again before returning on every path.
        Display* display = XOpenDisplay(nullptr);
        if (!display) return -1;
        const int32_t picked = run(display, request);
        XCloseDisplay(display);
        return picked;
    }

private:
    static int32_t run(Display* display, const MenuPopupRequest& request) {
        // The parent handle holds an X window id as a pointer-sized integer, the same cast
        // X11Window::nativeHandle makes.
        const Window parent = static_cast<Window>(reinterpret_cast<uintptr_t>(request.parentWindow));
        // The list goes on the screen the editor's window is on, and fits it.
        XWindowAttributes parentAttributes;
        if (!XGetWindowAttributes(display, parent, &parentAttributes) || !parentAttributes.screen) return -1;
        const Window root = RootWindowOfScreen(parentAttributes.screen);
        const int screenWidth = WidthOfScreen(parentAttributes.screen);
        const int screenHeight = HeightOfScreen(parentAttributes.screen);
        const Layout layout = layoutOf(request, screenWidth, screenHeight);
        int x = 0, y = 0;
        Window child;
        // The control's bottom-left corner in root coordinates, so the list opens just below the
        // control.
        if (!XTranslateCoordinates(display, parent, root, static_cast<int>(request.anchor.left),
                                   static_cast<int>(request.anchor.bottom), &x, &y, &child))
            return -1;
        // Keeps the list on screen: screen width 1920, list width 300 and x 1800 give x 1620; a
        // list wider than the screen starts at 0.
        x = std::max(0, std::min(x, screenWidth - layout.width));
        y = std::max(0, std::min(y, screenHeight - layout.height));

        XSetWindowAttributes attributes{};
        // Override-redirect keeps the window manager from framing, moving or focusing the pop-up.
        attributes.override_redirect = True;
        attributes.event_mask = ExposureMask | ButtonPressMask | ButtonReleaseMask | PointerMotionMask | KeyPressMask;
        const Window window = XCreateWindow(display, root, x, y, layout.width, layout.height, 1, CopyFromParent,
                                            InputOutput, CopyFromParent, CWOverrideRedirect | CWEventMask, &attributes);
        XMapRaised(display, window);
        // The window must be mapped on the server before XGrabPointer, which fails on a window
        // that is not viewable.
        XSync(display, False);
        int32_t picked = -1;
        const bool grabbed =
            XGrabPointer(display, window, False, ButtonPressMask | ButtonReleaseMask | PointerMotionMask, GrabModeAsync,
                         GrabModeAsync, None, None, CurrentTime) == GrabSuccess;
        // Without the pointer the list could never be dismissed: give up at once.
        if (grabbed) {
            // The keyboard grab sends Escape, Return and the arrows to the list even though it
            // never takes the focus.
            XGrabKeyboard(display, window, False, GrabModeAsync, GrabModeAsync, CurrentTime);
            XWindowAttributes created;
            // The created window's visual is needed for the cairo surface.
            XGetWindowAttributes(display, window, &created);
            cairo_surface_t* surface =
                cairo_xlib_surface_create(display, window, created.visual, layout.width, layout.height);
            picked = loop(display, window, surface, layout, request);
            cairo_surface_destroy(surface);
            XUngrabKeyboard(display, CurrentTime);
            XUngrabPointer(display, CurrentTime);
        }
        // The window is destroyed whether or not the grab succeeded; XSync makes the server handle
        // it before the connection closes.
        XDestroyWindow(display, window);
        XSync(display, False);
        return picked;
    }

    static int32_t loop(Display* display, Window window, cairo_surface_t* surface, const Layout& layout,
                        const MenuPopupRequest& request) {
        // Starting on the current entry highlights it, and Return picks it with no movement.
        int hovered = request.current;
        // Set by the first motion; until then a button release cannot pick.
        bool moved = false;
        paint(surface, layout, request, hovered);
        for (;;) {
            // Waits up to 100 ms for input, then checks again; the loop ends only with a pick or a
            // dismissal.
            if (XPending(display) == 0) {
                pollfd wait{ConnectionNumber(display), POLLIN, 0};
                poll(&wait, 1, 100);
                continue;
            }
            XEvent event;
            XNextEvent(display, &event);
            switch (event.type) {
                case Expose:
                    paint(surface, layout, request, hovered);
                    break;
                case MotionNotify: {
                    // Moving over a separator, a disabled entry or outside the list gives -1,
                    // which clears the highlight.
                    const int now = entryAt(layout, request, event.xmotion.x, event.xmotion.y);
                    moved = true;
                    if (now != hovered) {
                        hovered = now;
                        paint(surface, layout, request, hovered);
                    }
                    break;
                }
                case ButtonPress: {
                    const int at = entryAt(layout, request, event.xbutton.x, event.xbutton.y);
                    // Under the grab, pointer events come relative to the pop-up window, so a
                    // negative or too-large position is a click outside.
                    const bool inside = event.xbutton.x >= 0 && event.xbutton.y >= 0 &&
                                        event.xbutton.x < layout.width && event.xbutton.y < layout.height;
                    if (!inside) return -1;
                    // A press inside on a separator or disabled entry keeps the list open.
                    if (at >= 0) return at;
                    break;
                }
                case ButtonRelease: {
                    // The release of the press that opened the list picks only after a drag.
                    const int at = entryAt(layout, request, event.xbutton.x, event.xbutton.y);
                    // A press, drag onto an entry and release picks it, just like a click.
                    if (moved && at >= 0) return at;
                    break;
                }
                case KeyPress: {
                    // Index 0 gives the unshifted symbol, so Shift or Lock do not change how
                    // Escape, Return or the arrows are read.
                    const KeySym sym = XLookupKeysym(&event.xkey, 0);
                    if (sym == XK_Escape) return -1;
                    // Return with nothing hovered does nothing.
                    if ((sym == XK_Return || sym == XK_KP_Enter) && hovered >= 0) return hovered;
                    if (sym == XK_Down || sym == XK_Up) {
                        // Arrows skip separators and disabled entries and stop at the first or
                        // last pickable one.
                        hovered = step(request, hovered, sym == XK_Down ? 1 : -1);
                        paint(surface, layout, request, hovered);
                    }
                    break;
                }
                default:
                    break;
            }
        }
    }

    // The next enabled entry from index in direction; index itself when there is none.
    static int step(const MenuPopupRequest& request, int index, int direction) {
        const int count = static_cast<int>(request.entries.size());
        // From -1 going down the search starts at entry 0; going up from -1 it never runs and -1
        // stays. With entries A, separator, B, stepping down from 0 gives 2.
        for (int i = index + direction; i >= 0 && i < count; i += direction) {
            const MenuPopupEntry& entry = request.entries[static_cast<size_t>(i)];
            if (!entry.separator && entry.enabled) return i;
        }
        return index;
    }
};

}  // namespace

MenuPopupBackend& menuPopup() {
    // One backend for the process, built on the first call.
    static X11MenuPopup popup;
    return popup;
}

}  // namespace tapestrine::gui::platform
