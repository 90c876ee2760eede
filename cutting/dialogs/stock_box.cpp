/*
 * Works out the stock box's bounds from a reference point and the stock's length, width and
 * height. Each reference index picks a row saying whether the point is the low end, centre or high
 * end of each axis. StockBoxOf first reads the numbers from the setting's texts.
 */
#include "cutting/dialogs/stock_box.h"

#include "platform/number_scan.h"

namespace cutting::dialogs {

namespace {

// Where each reference point lies on its axis of the box: the low end, the centre or the
// high end. The table's rows follow the dialog's list.
enum class At { Low, Centre, High };

struct ReferencePlace {
    At x;
    At y;
    At z;
};

// The first row puts the point at the box's top centre: centred in x and y, high in z.
constexpr std::array<ReferencePlace, kStockReferenceCount> kPlaces{{
    {At::Centre, At::Centre, At::High},
    {At::High, At::Low, At::High},
    {At::High, At::High, At::High},
    {At::Low, At::High, At::High},
    {At::Low, At::Low, At::High},
    {At::High, At::Low, At::Low},
    {At::High, At::High, At::Low},
    {At::Low, At::High, At::Low},
    {At::Low, At::Low, At::Low},
}};

struct Range {
    float low;
    float high;
};

// Point 10 and size 4 give 10..14 at Low, 6..10 at High and 8..12 at Centre.
Range rangeAround(At at, float point, float size)
{
    switch (at) {
    case At::Low:
        return {point, point + size};
    case At::High:
        return {point - size, point};
    case At::Centre:
        break;
    }
    const float half = size / 2.0f;
    return {point - half, point + half};
}

float valueOf(const std::string& text) { return static_cast<float>(platform::leadingNumber(text)); }

}  // namespace

BlankBox StockBoxAt(int reference, float x, float y, float z, float length, float width, float height)
{
    // An index outside the table falls back to the kTopCentre row.
    const ReferencePlace& place = kPlaces[reference >= 0 && reference < kStockReferenceCount ? reference : kTopCentre];
    const Range xs = rangeAround(place.x, x, length);
    const Range ys = rangeAround(place.y, y, width);
    const Range zs = rangeAround(place.z, z, height);
    // z's high bound is passed before its low bound, unlike x and y.
    return {xs.low, xs.high, ys.low, ys.high, zs.high, zs.low};
}

BlankBox StockBoxOf(const StockBoxSetting& setting)
{
    const auto& t = setting.texts;
    return StockBoxAt(setting.reference, valueOf(t[kStockX]), valueOf(t[kStockY]), valueOf(t[kStockZ]),
                      valueOf(t[kStockLength]), valueOf(t[kStockWidth]), valueOf(t[kStockHeight]));
}

}  // namespace cutting::dialogs
