/*
 * Makes the query result page a single read-only rich edit with a minimum size and no margins;
 * SetText replaces its whole content as plain text.
 */
#include "cutting/dialogs/query_result_page.h"

#include "controls/widgets/display_controls.h"

#include <QVBoxLayout>

namespace cutting::dialogs {

namespace {

constexpr QSize kResultSize{260, 110};

}  // namespace

CQueryResultPage::CQueryResultPage(QWidget* parent) : QWidget(parent)
{
    m_result = new controls::CReadOnlyRichEdit(this);
    m_result->setMinimumSize(kResultSize);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_result);
}

void CQueryResultPage::SetText(const QString& text) { m_result->setPlainText(text); }

}  // namespace cutting::dialogs
