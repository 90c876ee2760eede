/*
 * Out-of-line helpers for the key-table reader and writer: bounded text reads, tolerance clamping,
 * and the allowance-band colour and limit blocks. A band block holds one entry per band, colours
 * as kColourBlockSize-byte colours and limits as 4-byte little-endian floats. A failed block read
 * falls back to the default bands for the current band count and unit.
 */
#include "settings/key_table_io.h"

#include "numtext/normalize_number_text.h"
#include "platform/le_bytes.h"

namespace settings::detail {

std::string readText(const platform::IniFile& ini, std::string_view section, std::string_view key,
                     std::string_view def, std::size_t buffer)
{
    const std::optional<std::string> value = ini.value(section, key);
    // The stored text and the default are both cut to the buffer, so a missing key cannot yield a
    // longer value than a present one.
    return cutToBuffer(value ? std::string_view(*value) : def, buffer);
}

std::string toleranceText(std::string_view text)
{
    const double value = platform::leadingNumber(text);
    // The negated test also sends NaN to the lowest value. For example, "0" gives "0.0001", "2.5"
    // gives "0.9999", and "0.05" goes on to normalisation.
    if (!(value > 0.0)) {
        return "0.0001";
    }
    if (value >= 1.0) {
        return "0.9999";
    }
    std::string normalised(text);
    app::NormalizeNumberText(normalised);
    return normalised;
}

void readBandColours(const platform::IniFile& ini, std::string_view section, std::string_view key,
                     AllowanceBands& bands, bool metric)
{
    std::vector<std::uint8_t> bytes(bands.colours.size() * kColourBlockSize);
    // The block size comes from the bands the BandCount row already built, so that row must be
    // read first. With zero bands the read is skipped and the defaults for zero bands are used.
    if (bytes.empty() || !ini.readStruct(section, key, bytes)) {
        bands.colours = defaultAllowanceBands(bands.count(), metric).colours;
        return;
    }
    for (std::size_t i = 0; i < bands.colours.size(); ++i) {
        bands.colours[i] = getColour(bytes, i * kColourBlockSize);
    }
}

void readBandLimits(const platform::IniFile& ini, std::string_view section, std::string_view key,
                    AllowanceBands& bands, bool metric)
{
    // Limits are 4-byte floats. For example, 3 limits make a 12-byte block, and a failed read
    // takes the default limits for that many bands.
    std::vector<std::uint8_t> bytes(bands.limits.size() * 4);
    if (bytes.empty() || !ini.readStruct(section, key, bytes)) {
        bands.limits = defaultAllowanceBands(static_cast<int>(bands.limits.size()), metric).limits;
        return;
    }
    for (std::size_t i = 0; i < bands.limits.size(); ++i) {
        bands.limits[i] = platform::le::getF32(bytes, i * 4);
    }
}

void writeBandColours(platform::IniFile& ini, std::string_view section, std::string_view key,
                      const AllowanceBands& bands)
{
    std::vector<std::uint8_t> bytes(bands.colours.size() * kColourBlockSize);
    for (std::size_t i = 0; i < bands.colours.size(); ++i) {
        putColour(bytes, i * kColourBlockSize, bands.colours[i]);
    }
    // The whole band block goes out as one struct value, so its length on disk follows the current
    // band count.
    ini.writeStruct(section, key, bytes);
}

void writeBandLimits(platform::IniFile& ini, std::string_view section, std::string_view key,
                     const AllowanceBands& bands)
{
    std::vector<std::uint8_t> bytes(bands.limits.size() * 4);
    for (std::size_t i = 0; i < bands.limits.size(); ++i) {
        platform::le::putF32(bytes, i * 4, bands.limits[i]);
    }
    ini.writeStruct(section, key, bytes);
}

}  // namespace settings::detail
