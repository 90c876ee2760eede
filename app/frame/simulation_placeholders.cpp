#include "app/frame/simulation_placeholders.h"

namespace quorel {

CToolpathPlaceholderView::CToolpathPlaceholderView(QWidget* parent) : QWidget(parent)
{
    setAutoFillBackground(true);
}

CCuttingPlaceholderView::CCuttingPlaceholderView(std::function<void()> ended, QWidget* parent)
    : QWidget(parent), m_ended(std::move(ended))
{
    setAutoFillBackground(true);
}

void CCuttingPlaceholderView::EndCutting()
{
    m_open = false;
    if (m_ended) {
        m_ended();
    }
}

}  // namespace quorel
