/*
 * Shows the engine's page picture at its logical size, painting white when there is none. A
 * left-button drag is turned into steps in global pixels that are reported through `dragged`.
 * Releasing the right button reports a menu request at the pointer.
 */
#include "report/designer/window/preview_view.h"

#include <QMouseEvent>
#include <QPainter>

namespace ky::designer {

PreviewView::PreviewView(QWidget* parent) : QWidget(parent) {
    setFocusPolicy(Qt::StrongFocus);
    // With this flag Qt does not clear the background, so `paintEvent` must cover every pixel
    // itself: it draws the picture, or white when there is no picture.
    setAttribute(Qt::WA_OpaquePaintEvent);  // the page covers the whole widget: no flicker
    setCursor(Qt::OpenHandCursor);
    setAccessibleName(QStringLiteral("预览页面"));
}

void PreviewView::setPage(QImage page) {
    page_ = std::move(page);
    // The widget takes the picture's logical size so the picture fills it exactly.
    resize(sizeHint());
    update();
}

QSize PreviewView::sizeHint() const {
    if (page_.isNull()) return {1, 1};
    // For example, a 2400×1800 picture with a ratio of 2 shows as 1200×900.
    return (QSizeF(page_.size()) / page_.devicePixelRatio()).toSize();
}

void PreviewView::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    if (page_.isNull()) {
        painter.fillRect(event->rect(), Qt::white);
        return;
    }
    painter.drawImage(QPointF(0, 0), page_);
}

void PreviewView::mousePressEvent(QMouseEvent* event) {
    setFocus(Qt::MouseFocusReason);
    if (event->button() == Qt::LeftButton) {
        // Global positions are used because they stay steady even if the widget itself moves
        // during the drag.
        dragFrom_ = event->globalPosition().toPoint();
        setCursor(Qt::ClosedHandCursor);
    }
}

void PreviewView::mouseMoveEvent(QMouseEvent* event) {
    if (!dragFrom_) return;
    const QPoint at = event->globalPosition().toPoint();
    const QPoint delta = at - *dragFrom_;
    // The anchor moves with each step, so every `dragged` carries only the movement since the last
    // event.
    dragFrom_ = at;
    if (!delta.isNull()) Q_EMIT dragged(delta);
}

void PreviewView::mouseReleaseEvent(QMouseEvent* event) {
    // Releasing any button ends the drag.
    dragFrom_.reset();
    setCursor(Qt::OpenHandCursor);
    if (event->button() == Qt::RightButton) Q_EMIT menuRequested(event->globalPosition().toPoint());
}

}  // namespace ky::designer
