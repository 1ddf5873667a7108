#include "report/designer/window/design_page_view.h"

#include "report/designer/window/design_page_painter.h"
#include "report/template/page_model.h"

#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>

#include <cmath>

namespace ky::designer {

namespace {

constexpr double kTwipsPerPixel = 15;
constexpr double kTwipsPerCentimetre = 567;
constexpr QSizeF kA4Twips{11906, 16838};

}  // namespace

DesignPageView::DesignPageView(QWidget* parent) : QWidget(parent) {
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAccessibleName(QStringLiteral("设计页面"));
}

void DesignPageView::setPage(const PageModel* page) {
    page_ = page;
    resize(sizeHint());
    update();
}

void DesignPageView::setGridShown(bool shown) {
    grid_ = shown;
    update();
}

QSizeF DesignPageView::pageTwips() const {
    if (!page_ || page_->setup.PageWidth <= 0 || page_->setup.PageHeight <= 0) return kA4Twips;
    const QSizeF size(page_->setup.PageWidth * kTwipsPerCentimetre, page_->setup.PageHeight * kTwipsPerCentimetre);
    // Landscape paper keeps its portrait measures: the page lies across, as it prints.
    return page_->setup.Orientation == 2 ? size.transposed() : size;
}

QSize DesignPageView::sizeHint() const { return (pageTwips() / kTwipsPerPixel).toSize(); }

void DesignPageView::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    painter.fillRect(event->rect(), Qt::white);
    if (grid_) {
        // Grid lines on whole device pixels: one pixel wide at every display scaling.
        painter.setPen(QPen(QColor(176, 227, 162), 0));
        const double pitch = kGridTwips / kTwipsPerPixel;
        const QRect area = event->rect();
        for (double x = std::floor(area.left() / pitch) * pitch; x <= area.right() + 1; x += pitch)
            painter.drawLine(QPointF(std::round(x), area.top()), QPointF(std::round(x), area.bottom() + 1));
        for (double y = std::floor(area.top() / pitch) * pitch; y <= area.bottom() + 1; y += pitch)
            painter.drawLine(QPointF(area.left(), std::round(y)), QPointF(area.right() + 1, std::round(y)));
    }
    if (!page_) return;
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.scale(1 / kTwipsPerPixel, 1 / kTwipsPerPixel);
    // Elements are placed from the page's corner: the printer adds the margins.
    paintDesignPage(painter, *page_);
}

void DesignPageView::mousePressEvent(QMouseEvent* event) {
    setFocus(Qt::MouseFocusReason);
    event->accept();
}

void DesignPageView::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::RightButton) Q_EMIT menuRequested(event->globalPosition().toPoint());
}

}  // namespace ky::designer
