#pragma once

#include "modelgate/operation_control.h"

#include <Message_ProgressIndicator.hxx>

namespace modelgate {

// Bridges the kernel's progress to an operation: its break test honours cancel, and pause
// (by waiting there) where asked, and its position moves the face progress between first
// and last. The kernel calls both from several threads when it meshes in parallel.
class KernelProgress final : public Message_ProgressIndicator {
public:
    enum class Pause { Wait, Ignore };

    KernelProgress(OperationControl& control, int firstFace, int lastFace, Pause pause = Pause::Wait)
        : m_control(control), m_firstFace(firstFace), m_lastFace(lastFace), m_pause(pause)
    {
    }

    Standard_Boolean UserBreak() override
    {
        return m_pause == Pause::Wait ? m_control.shouldStop() : m_control.cancelled();
    }

    void Show(const Message_ProgressScope&, const Standard_Boolean) override
    {
        if (m_lastFace > m_firstFace) {
            m_control.advanceProgressTo(m_firstFace + static_cast<int>(GetPosition() * (m_lastFace - m_firstFace)));
        }
    }

private:
    OperationControl& m_control;
    int m_firstFace;
    int m_lastFace;
    Pause m_pause;
};

}  // namespace modelgate
