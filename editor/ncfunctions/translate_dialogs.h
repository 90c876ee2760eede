#pragma once

// Translate by increments (217 "增量平移") and through two points (215 "通过两点平移"):
// the offsets to add to X, Y and Z, and the number format of the new coordinates.

#include "editor/ncfunctions/coordinate_dialog.h"

#include <array>

class QLineEdit;

namespace editor::ncfunctions {

struct Offsets {
    float dx = 0;
    float dy = 0;
    float dz = 0;
    bool isZero() const { return dx == 0 && dy == 0 && dz == 0; }
};

class CTranslateDlg final : public CCoordinateDlg {
    Q_OBJECT
public:
    explicit CTranslateDlg(const std::filesystem::path& configFolder, QWidget* parent = nullptr);
    Offsets GetOffsets() const;
    // X, Y, Z increments.
    QLineEdit* Edit(int axis) const { return m_edits.at(static_cast<std::size_t>(axis)); }

private:
    std::array<QLineEdit*, 3> m_edits{};
};

class CTwoPointTranslateDlg final : public CCoordinateDlg {
    Q_OBJECT
public:
    explicit CTwoPointTranslateDlg(const std::filesystem::path& configFolder, QWidget* parent = nullptr);
    // The second point minus the first.
    Offsets GetOffsets() const;
    QLineEdit* FirstEdit(int axis) const { return m_first.at(static_cast<std::size_t>(axis)); }
    QLineEdit* SecondEdit(int axis) const { return m_second.at(static_cast<std::size_t>(axis)); }

private:
    std::array<QLineEdit*, 3> m_first{};
    std::array<QLineEdit*, 3> m_second{};
};

}  // namespace editor::ncfunctions
