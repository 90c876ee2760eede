#pragma once

#include "modelgate/operation_control.h"

#include <Message_ProgressIndicator.hxx>

namespace modelgate {

// Bridges the kernel's progress to an operation: its break test honours pause (it waits
// there) and cancel, and its position moves the face progress between first and last.
// The kernel calls both from several threads when it meshes in parallel.
class KernelProgress final : public Message_ProgressIndicator {
public:
    KernelProgress(OperationControl& control, int firstFace, int lastFace)
        : m_control(control), m_firstFace(firstFace), m_lastFace(lastFace)
    {
    }

    Standard_Boolean UserBreak() override { return m_control.shouldStop(); }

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
};

}  // namespace modelgate
