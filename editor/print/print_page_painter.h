#pragma once

// Paints one page of the program text on a printer or a preview page: its lines in letter
// colours or in one colour, cut at the right edge, and the header and footer with their
// rules. The print job and the preview use the same painter.

#include "editor/model/program_text.h"
#include "editor/print/print_layout.h"
#include "editor/print/print_options.h"

#include <QString>

#include <atomic>

class QPainter;
class QPaintDevice;

namespace editor::print {

class CPrintPagePainter {
public:
    // All references must outlive the painter; path is the program's full path (the
    // file-name item), lastPage the page count the "page X of Y" item shows.
    CPrintPagePainter(const CProgramText& lines, const PrintOptions& options, const PrintLayout& layout,
                      const QString& path, const QPaintDevice& device);

    // Page page (from 1). A set cancel flag ends the page before its next line.
    void PaintPage(QPainter& painter, int page, const std::atomic<bool>* cancel = nullptr) const;

private:
    void PaintLine(QPainter& painter, std::string_view text, int y, QColor& colour) const;
    void PaintHeaderFooter(QPainter& painter, int page) const;

    const CProgramText& m_lines;
    const PrintOptions& m_options;
    const PrintLayout& m_layout;
    const QString& m_path;
    QFont m_textFont;
    QFont m_numberFont;
};

}  // namespace editor::print
