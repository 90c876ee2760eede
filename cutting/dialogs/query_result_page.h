#pragma once

// The query dialog's page for one answer: a point with its normal, an area or a volume.

#include <QWidget>

namespace controls {
class CReadOnlyRichEdit;
}

namespace cutting::dialogs {

class CQueryResultPage : public QWidget {
    Q_OBJECT
public:
    explicit CQueryResultPage(QWidget* parent = nullptr);

    // Replaces the answer; "\r\n" separates its lines.
    void SetText(const QString& text);
    controls::CReadOnlyRichEdit* Result() const { return m_result; }

private:
    controls::CReadOnlyRichEdit* m_result = nullptr;
};

}  // namespace cutting::dialogs
