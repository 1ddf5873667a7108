#pragma once
// The preview page as the engine drew it, dragged with the left button and
// asking for its popup menu when the right button is released.

#include <QImage>
#include <QPoint>
#include <QWidget>

#include <optional>

namespace ky::designer {

class PreviewView : public QWidget {
    Q_OBJECT
public:
    explicit PreviewView(QWidget* parent = nullptr);

    // The page picture; its device pixel ratio decides its size on screen.
    void setPage(QImage page);
    const QImage& page() const { return page_; }

    QSize sizeHint() const override;

Q_SIGNALS:
    // The pointer moved by `delta` pixels with the left button down.
    void dragged(QPoint delta);
    void menuRequested(QPoint globalPosition);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QImage page_;
    std::optional<QPoint> dragFrom_;  // global position of the last drag step
};

}  // namespace ky::designer
