#pragma once
// A fixed list whose entries, and the chosen one in the closed box, are samples the
// dialog draws (line styles, fill patterns) instead of texts.

#include <QComboBox>

#include <functional>

class CPlSampleComboBox final : public QComboBox {
public:
    // The entry of the index in the rectangle; selected: highlighted in the open list.
    using DrawItem = std::function<void(QPainter& painter, int index, const QRect& rect, bool selected)>;
    CPlSampleComboBox(QWidget* parent, DrawItem draw, int itemHeight);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    DrawItem m_draw;
};
