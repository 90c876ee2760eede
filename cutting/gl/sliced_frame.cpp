#include "cutting/gl/sliced_frame.h"

#include "cutting/gl/scene_image.h"

#include <QOpenGLContext>
#include <QOpenGLExtraFunctions>
#include <QOpenGLFramebufferObject>

#include <GL/gl.h>

#include <algorithm>

namespace cuttinggl {

namespace {

// With the compose and swap beside it, a paint of a slice stays well within 100 ms.
constexpr std::chrono::milliseconds kDefaultSliceBudget{50};
// Issue times this short say nothing about the finish.
constexpr double kShortestTimedIssueMs = 0.5;

double msSince(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace

CSlicedFrame::CSlicedFrame() : m_budget(kDefaultSliceBudget) {}

CSlicedFrame::~CSlicedFrame()
{
    // Without a current context the framebuffer's ids are the dead context's: only the
    // object goes.
    if (m_image && QOpenGLContext::currentContext() == nullptr) {
        (void)m_image.release();
    }
}

void CSlicedFrame::Release()
{
    m_image.reset();
    m_started = false;
    m_standInShown = false;
}

void CSlicedFrame::Restart(const SlicedFrameKey& key)
{
    m_key = key;
    m_started = true;
    m_standInShown = false;
    m_complete = false;
    m_next = 0;
    m_slices = 0;
}

void CSlicedFrame::StandInShown(const SlicedFrameKey& key)
{
    // Over a finished frame too: the target no longer shows it.
    if (!m_started || !(key == m_key) || m_complete) {
        Restart(key);
    }
    m_standInShown = true;
}

bool CSlicedFrame::HasImage(int pixelWidth, int pixelHeight, int samples) const
{
    return sceneImageFits(m_image.get(), pixelWidth, pixelHeight, samples);
}

bool CSlicedFrame::EnsureImage(int pixelWidth, int pixelHeight, int samples)
{
    if (HasImage(pixelWidth, pixelHeight, samples)) {
        return true;
    }
    m_image.reset();
    m_image = makeSceneImage(pixelWidth, pixelHeight, samples);
    return m_image != nullptr;
}

void CSlicedFrame::Show(unsigned target, int pixelWidth, int pixelHeight) const
{
    QOpenGLExtraFunctions* gl = QOpenGLContext::currentContext()->extraFunctions();
    gl->glBindFramebuffer(GL_READ_FRAMEBUFFER, m_image->handle());
    gl->glBindFramebuffer(GL_DRAW_FRAMEBUFFER, target);
    gl->glBlitFramebuffer(0, 0, pixelWidth, pixelHeight, 0, 0, pixelWidth, pixelHeight, GL_COLOR_BUFFER_BIT,
                          GL_NEAREST);
    gl->glBindFramebuffer(GL_FRAMEBUFFER, target);
}

bool CSlicedFrame::PrepareImage(int pixelWidth, int pixelHeight, int samples)
{
    return EnsureImage(pixelWidth, pixelHeight, samples);
}

bool CSlicedFrame::Paint(unsigned target, int pixelWidth, int pixelHeight, int samples, const SlicedFrameKey& key,
                         int parts, const std::function<void()>& standIn, const DrawParts& drawParts)
{
    if (!m_started || !(key == m_key)) {
        Restart(key);
    }
    if (m_complete && m_image) {
        Show(target, pixelWidth, pixelHeight);
        return true;
    }
    if (!m_standInShown) {
        standIn();
        m_standInShown = true;
        return false;
    }
    const bool hadImage = HasImage(pixelWidth, pixelHeight, samples);
    if (!EnsureImage(pixelWidth, pixelHeight, samples)) {
        // No image to draw into: the frame in one go, straight into the target.
        drawParts(0, parts);
        m_next = parts;
        m_complete = true;
        return true;
    }
    if (!hadImage) {
        // Making it may take a slice's time of its own.
        return false;
    }
    QOpenGLExtraFunctions* gl = QOpenGLContext::currentContext()->extraFunctions();
    m_image->bind();
    const auto start = std::chrono::steady_clock::now();
    const double budget = static_cast<double>(m_budget.count());
    // Parts issued since the last finish, and when that finish was.
    auto issuing = start;
    double finishedMs = 0.0;
    do {
        drawParts(m_next, m_next + 1);
        ++m_next;
        if (!m_finishKnown) {
            // The first part finished on its own says what the finish adds to the issue.
            const double issued = msSince(issuing);
            glFinish();
            if (issued >= kShortestTimedIssueMs) {
                m_finishFactor = std::max(1.0, msSince(issuing) / issued);
                m_finishKnown = true;
            }
            finishedMs = msSince(start);
            issuing = std::chrono::steady_clock::now();
        }
    } while (m_next < parts && finishedMs + msSince(issuing) * m_finishFactor < budget);
    const double issued = msSince(issuing);
    glFinish();
    if (issued >= kShortestTimedIssueMs) {
        m_finishFactor = std::max(1.0, msSince(issuing) / issued);
        m_finishKnown = true;
    }
    gl->glBindFramebuffer(GL_FRAMEBUFFER, target);
    ++m_slices;
    if (m_next < parts) {
        return false;
    }
    m_complete = true;
    Show(target, pixelWidth, pixelHeight);
    return true;
}

}  // namespace cuttinggl
