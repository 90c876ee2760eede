#pragma once

// The query dialog's page for a distance: the two picked points, the distance type (3D or
// along one axis) and the distance once both points are picked. Its buttons choose which
// point the next pick in the view sets.

#include <QWidget>

#include <array>

class QComboBox;
class QToolButton;

namespace controls {
class CReadOnlyRichEdit;
}

namespace cutting::dialogs {

class IQueryView;

class CDistancePage : public QWidget {
    Q_OBJECT
public:
    // The distance types in the order of the list.
    enum DistanceType : int { k3D = 0, kAlongX = 1, kAlongY = 2, kAlongZ = 3 };

    explicit CDistancePage(QWidget* parent = nullptr);

    void SetView(IQueryView* view) { m_pView = view; }
    // The first point, then the next pick goes to the second.
    void SetFirstPoint(float x, float y, float z);
    // The second point; the buttons stay as they are.
    void SetSecondPoint(float x, float y, float z);
    // Nothing until both points are picked.
    void ShowDistance(int type);

    QComboBox* TypeCombo() const { return m_type; }
    QToolButton* FirstButton() const { return m_firstButton; }
    QToolButton* SecondButton() const { return m_secondButton; }
    controls::CReadOnlyRichEdit* FirstPoint() const { return m_firstText; }
    controls::CReadOnlyRichEdit* SecondPoint() const { return m_secondText; }
    controls::CReadOnlyRichEdit* Distance() const { return m_distanceText; }

private:
    void OnFirstButton();
    void OnSecondButton();
    void OnTypeChanged(int type);

    IQueryView* m_pView = nullptr;
    // The largest float marks a point not yet picked.
    std::array<float, 3> m_First;
    std::array<float, 3> m_Second;
    QComboBox* m_type = nullptr;
    QToolButton* m_firstButton = nullptr;
    QToolButton* m_secondButton = nullptr;
    controls::CReadOnlyRichEdit* m_firstText = nullptr;
    controls::CReadOnlyRichEdit* m_secondText = nullptr;
    controls::CReadOnlyRichEdit* m_distanceText = nullptr;
};

}  // namespace cutting::dialogs
