#include "app/frame/simulation_placeholders.h"
#include "app/frame/view_factories.h"

namespace quorel {

CToolpathPlaceholderView::CToolpathPlaceholderView(QWidget* parent, bool standIn) : QWidget(parent), m_standIn(standIn)
{
    // Fills its background so the empty column is painted.
    setAutoFillBackground(true);
}

CCuttingPlaceholderView::CCuttingPlaceholderView(std::function<void()> ended, QWidget* parent, bool standIn)
    : QWidget(parent), m_ended(std::move(ended)), m_standIn(standIn)
{
    setAutoFillBackground(true);
}

void CCuttingPlaceholderView::EndCutting()
{
    // Closed before ended runs, so a handler that asks this view sees it inactive; an empty ended
    // is skipped.
    m_open = false;
    if (m_ended) {
        m_ended();
    }
}

QWidget* makeToolpathPlaceholder(CQuorelDoc&, QWidget* parent) { return new CToolpathPlaceholderView(parent); }

QWidget* makeCuttingPlaceholder(CQuorelDoc&, std::function<void()> ended, QWidget* parent)
{
    return new CCuttingPlaceholderView(std::move(ended), parent);
}

}  // namespace quorel
