// Shared pieces of the toolkit tests.
#include "tests/platform_gui/gui_fixture.h"

#include <cairo.h>

#include <map>

#include "platform/gui/cbitmap.h"
#include "platform/gui/cdraw_context.h"

namespace guitest {

namespace {
// cairo stream writer: appends each chunk to the byte vector passed as closure and always reports
// success, so the whole PNG ends up in that vector.
cairo_status_t appendBytes(void* closure, const unsigned char* data, unsigned int length) {
    auto* bytes = static_cast<std::vector<uint8_t>*>(closure);
    bytes->insert(bytes->end(), data, data + length);
    return CAIRO_STATUS_SUCCESS;
}

// Function-local static, created on first use and shared by installTestPngs, removeTestPngs and
// serve.
std::map<int32_t, std::vector<uint8_t>>& resources() {
    static std::map<int32_t, std::vector<uint8_t>> table;
    return table;
}

// Resource provider: returns false and leaves the outputs untouched for an unknown id; on a hit it
// points into the table's own vector, which stays valid only until the table is replaced or
// cleared.
bool serve(int32_t id, const uint8_t** png, size_t* size) {
    auto it = resources().find(id);
    if (it == resources().end()) return false;
    *png = it->second.data();
    *size = it->second.size();
    return true;
}
}  // namespace

// Rows are addressed by cairo's stride, which may be wider than 4 × width.
std::vector<uint8_t> makePng(int width, int height, const std::function<CColor(int x, int y)>& colorAt) {
    cairo_surface_t* image = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    unsigned char* data = cairo_image_surface_get_data(image);
    const int stride = cairo_image_surface_get_stride(image);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const CColor c = colorAt(x, y);
            // ARGB32 holds colour premultiplied by alpha, rounded to nearest: green 255 at alpha
            // 128 gives (255 × 128 + 127) / 255 = 128.
            auto pre = [&](uint8_t v) { return static_cast<uint32_t>((v * c.alpha + 127) / 255); };
            const uint32_t argb = (uint32_t(c.alpha) << 24) | (pre(c.red) << 16) | (pre(c.green) << 8) | pre(c.blue);
            // The word is copied in native byte order, which is the layout cairo's ARGB32 format
            // expects.
            std::memcpy(data + y * stride + 4 * x, &argb, 4);
        }
    }
    // Tells cairo the pixels were written straight into its buffer before it encodes them.
    cairo_surface_mark_dirty(image);
    std::vector<uint8_t> bytes;
    cairo_surface_write_to_png_stream(image, appendBytes, &bytes);
    cairo_surface_destroy(image);
    return bytes;
}

void installTestPngs(std::map<int32_t, std::vector<uint8_t>> table) {
    // The new table replaces the old one before the provider is set, so every lookup sees the new
    // table.
    resources() = std::move(table);
    setBitmapResourceProvider(serve);
}

void removeTestPngs() {
    // Pointers served earlier point into the table and become invalid once it is cleared.
    setBitmapResourceProvider(nullptr);
    resources().clear();
}

TestBitmaps::TestBitmaps() {
    installTestPngs({
        {kStripId, makePng(4, 8, [](int, int y) { return y < 4 ? kStripTop : kStripBottom; })},
        {kHalfGreenId, makePng(2, 2,
                               [](int, int) {
                                   // Stored premultiplied as (0, 128, 0) at alpha 128, by the
                                   // rounding in makePng.
                                   return CColor{0, 255, 0, 128};
                               })},
        {kBackgroundId, makePng(40, 30, [](int, int) { return kBackgroundGrey; })},
        {kNotAPngId, {'n', 'o', 't', ' ', 'a', ' ', 'p', 'n', 'g'}},
    });
}

TestBitmaps::~TestBitmaps() {
    removeTestPngs();
}

LoggingView::LoggingView(const CRect& size, std::string name, EventLog& log, ViewCounter* counter)
    : CView(size), name(std::move(name)), log(log), counter(counter) {
    // A null counter counts nothing.
    if (counter) ++counter->created;
}

LoggingView::~LoggingView() {
    if (counter) ++counter->destroyed;
}

void LoggingView::note(const std::string& what) {
    log.push_back(name + " " + what);
}

CMouseEventResult LoggingView::onMouseDown(CPoint&, const CButtonState& buttons) {
    // Buttons are logged as their integer value, e.g. kLButton gives "down 2" and kLButton |
    // kShift gives "down 18" in the frame tests; onDown runs after the note, so a view that
    // removes itself has already logged its press.
    note("down " + std::to_string(static_cast<int32_t>(buttons)));
    if (onDown) onDown();
    return downResult;
}
CMouseEventResult LoggingView::onMouseUp(CPoint&, const CButtonState&) {
    note("up");
    return kMouseEventHandled;
}
CMouseEventResult LoggingView::onMouseMoved(CPoint& where, const CButtonState&) {
    note("moved " + std::to_string(static_cast<int>(where.x)) + "," + std::to_string(static_cast<int>(where.y)));
    return kMouseEventHandled;
}
CMouseEventResult LoggingView::onMouseEntered(CPoint&, const CButtonState&) {
    note("entered");
    return kMouseEventHandled;
}
CMouseEventResult LoggingView::onMouseExited(CPoint&, const CButtonState&) {
    note("exited");
    return kMouseEventHandled;
}
bool LoggingView::onWheel(const CPoint&, const float& distance, const CButtonState&) {
    // The distance is cut to an integer: 1.0 logs "wheel 1" and -1.0 logs "wheel -1".
    note("wheel " + std::to_string(static_cast<int>(distance)));
    return true;
}
int32_t LoggingView::onKeyDown(VstKeyCode& key) {
    note("key " + std::to_string(key.virt));
    return kKeyHandled;
}
void LoggingView::takeFocus() {
    note("takeFocus");
}
void LoggingView::looseFocus() {
    note("looseFocus");
}
void LoggingView::draw(CDrawContext* context) {
    note("draw");
    context->setFillColor(fill);
    context->drawRect(size, kDrawFilled);
    // Clearing the dirty flag after painting keeps a dirty view from being drawn again on the next
    // redrawInvalid.
    setDirty(false);
}

void LoggingListener::valueChanged(CControl* control) {
    char value[32];
    // %g prints the value in its shortest form, so 1 logs as "1" and 0.5 as "0.5".
    std::snprintf(value, sizeof value, "%g", control->getValue());
    log.push_back("listener changed " + std::to_string(control->getTag()) + " " + value);
}
void LoggingListener::controlBeginEdit(CControl* control) {
    log.push_back("listener begin " + std::to_string(control->getTag()));
}
void LoggingListener::controlEndEdit(CControl* control) {
    log.push_back("listener end " + std::to_string(control->getTag()));
}

}  // namespace guitest
