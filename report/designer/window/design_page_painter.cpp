/*
 * Paints template elements onto a QPainter that is already scaled to twips and moved to the
 * element's container, choosing the drawing by the model's dynamic type. Font sizes in points
 * become pixel sizes in twips, record colours in 0x00BBGGRR become QColor, and line widths in
 * pixels become twips. Elements without lines of their own get a grey outline. The background
 * picture and the child-report content areas have entry points of their own, which the view calls
 * before the elements and among them.
 */
#include "report/designer/window/design_page_painter.h"

#include "report/engine/qt/pictures/picture_loader.h"
#include "report/template/elements/box_model.h"
#include "report/template/elements/check_box_model.h"
#include "report/template/elements/child_report_model.h"
#include "report/template/elements/image_model.h"
#include "report/template/elements/label_model.h"
#include "report/template/elements/line_model.h"
#include "report/template/elements/text_box_model.h"
#include "report/template/page_model.h"

#include <QPainter>

namespace ky::designer {

namespace {

// With 1440 twips per inch, 72 points and 96 pixels per inch give 20 twips per point and 15 twips
// per pixel.
constexpr double kTwipsPerPoint = 20;
constexpr double kTwipsPerPixel = 15;

// A colour of the records (0x00BBGGRR); system colours are window text.
QColor colorOf(int value) {
    // Any negative value paints black. Otherwise the low byte is red: 0x00FF8000 gives red 0,
    // green 0x80 and blue 0xFF.
    if (value < 0) return Qt::black;
    return QColor(value & 0xFF, (value >> 8) & 0xFF, (value >> 16) & 0xFF);
}

QFont fontOf(const FontFields& fields) {
    QFont font(fields.FontName);
    // A size of zero or less falls back to 9 points.
    font.setPointSizeF(fields.FontSize > 0 ? fields.FontSize : 9);
    font.setBold(fields.FontBold);
    font.setItalic(fields.FontItalic);
    font.setUnderline(fields.FontUnderline);
    return font;
}

Qt::Alignment alignmentOf(const FontFields& fields, int vAlignment) {
    // 0 is left and 1 is right; any other value centres. Vertically, 0 is top and 1 is bottom; any
    // other value centres.
    Qt::Alignment horizontal = fields.Alignment == 0 ? Qt::AlignLeft : fields.Alignment == 1 ? Qt::AlignRight : Qt::AlignHCenter;
    Qt::Alignment vertical = vAlignment == 0 ? Qt::AlignTop : vAlignment == 1 ? Qt::AlignBottom : Qt::AlignVCenter;
    return horizontal | vertical;
}

// Fonts are given in points; the painter's unit is a twip.
void drawText(QPainter& painter, const QRectF& rect, const QString& text, const FontFields& fields, int vAlignment, int color) {
    QFont font = fontOf(fields);
    // The pixel size is in painter units, which are twips, so a 9-point font becomes 180. It is at
    // least 1, so very small sizes still draw.
    font.setPixelSize(std::max(1, qRound(font.pointSizeF() * kTwipsPerPoint)));
    painter.setFont(font);
    painter.setPen(colorOf(color));
    painter.drawText(rect, static_cast<int>(alignmentOf(fields, vAlignment)) | Qt::TextWordWrap, text);
}

// Where an element without lines of its own lies.
void outline(QPainter& painter, const QRectF& rect, Qt::PenStyle style = Qt::DotLine) {
    // Pen width 0 is cosmetic: one device pixel wide whatever the twip scale.
    QPen pen(QColor(0x80, 0x80, 0x80), 0, style);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(rect);
}

// Widths below one pixel are drawn as one; a width of 2 pixels becomes a 30-twip pen.
QPen linePen(int color, int widthPixels) { return QPen(colorOf(color), std::max(1, widthPixels) * kTwipsPerPixel); }

void paintBox(QPainter& painter, const BoxModel& box, const QRectF& rect) {
    painter.save();
    // Border segments and grid lines are relative to the box's corner. The translation moves
    // there, and restore undoes it for the next element.
    painter.translate(rect.topLeft());
    if (box.printBox()) {
        painter.setPen(linePen(box.BorderColor, box.BorderWidth));
        for (const BorderLine& line : box.borderLines())
            if (line.visible) painter.drawLine(line.segment);
    } else {
        // A box whose border does not print still shows a dotted outline of its extent.
        outline(painter, QRectF(QPointF(), rect.size()));
    }
    // Row and column lines use RCWidth in the border colour and are drawn whether or not the
    // border prints.
    painter.setPen(linePen(box.BorderColor, box.RCWidth));
    for (double y : box.rowLines) painter.drawLine(QLineF(0, y, rect.width(), y));
    for (double x : box.colLines) painter.drawLine(QLineF(x, 0, x, rect.height()));
    painter.restore();
}

void paintCheckBox(QPainter& painter, const CheckBoxModel& check, const QRectF& rect) {
    const CheckBoxLayout& layout = check.layout();
    // The tick box sits at the layout's offset from the element's corner and has the model's fixed
    // size.
    const QRectF tick(rect.topLeft() + layout.tickBox, QSizeF(CheckBoxModel::kTickBoxSize, CheckBoxModel::kTickBoxSize));
    painter.setPen(QPen(Qt::black, kTwipsPerPixel));
    painter.setBrush(Qt::white);
    painter.drawRect(tick);
    if (check.Value == 1) {
        // The mark is two strokes inset from the tick box's edges. It is drawn only when Value is
        // 1; any other value leaves the box empty.
        painter.drawLine(QLineF(tick.left() + 40, tick.center().y(), tick.center().x() - 10, tick.bottom() - 40));
        painter.drawLine(QLineF(tick.center().x() - 10, tick.bottom() - 40, tick.right() - 35, tick.top() + 40));
    }
    FontFields fields = check;
    // A font size that the layout fitted replaces the record's size for the caption.
    if (layout.fittedFontSize) fields.FontSize = *layout.fittedFontSize;
    drawText(painter, layout.caption.translated(rect.topLeft()), check.Caption, fields, check.AutoCenter ? 2 : 0, check.ForeColor);
    outline(painter, rect);
}

void paintImage(QPainter& painter, const ImageModel& image, const QRectF& rect) {
    // A missing picture stream, or one that loadPicture cannot read, leaves a null image, and the
    // element's caption is then drawn in grey and centred vertically.
    const QImage picture = image.PicStm ? loadPicture(image.PicStm->bytes()) : QImage();
    if (!picture.isNull()) {
        // The natural size counts each image pixel as 15 twips; pictureRect places the picture
        // inside the element from that size.
        const QSizeF natural(picture.width() * kTwipsPerPixel, picture.height() * kTwipsPerPixel);
        painter.drawImage(image.pictureRect(natural).translated(rect.topLeft()), picture);
    } else {
        FontFields caption;
        drawText(painter, rect, image.caption(), caption, 2, 0x808080);
    }
    outline(painter, rect);
}

}  // namespace

void paintElement(QPainter& painter, const ElementModel& element) {
    const Geometry& g = element.geometry;
    const QRectF rect(g.left, g.top, g.width, g.height);
    // The first model type that matches decides. A model of none of these types paints nothing.
    if (const auto* label = dynamic_cast<const LabelModel*>(&element)) {
        // Labels are filled white unless BackTrans is set, so they cover what lies beneath.
        if (!label->BackTrans) painter.fillRect(rect, Qt::white);
        drawText(painter, rect, label->Caption, *label, label->VAlignment, label->ForeColor);
    } else if (const auto* box = dynamic_cast<const TextBoxModel*>(&element)) {
        // A text box without a DataField shows a fixed placeholder word instead.
        const QString shown = box->DataField.isEmpty() ? QStringLiteral("文本框") : box->DataField;
        drawText(painter, rect, shown, *box, box->VAlignment, box->ForeColor);
        outline(painter, rect);
    } else if (const auto* check = dynamic_cast<const CheckBoxModel*>(&element)) {
        paintCheckBox(painter, *check, rect);
    } else if (const auto* line = dynamic_cast<const LineModel*>(&element)) {
        painter.setPen(linePen(line->BorderColor, line->BorderWidth));
        // The segment is relative to the element, hence the translation to its corner.
        painter.drawLine(line->segment(LineModel::kXiexianThreshold).translated(rect.topLeft()));
    } else if (const auto* grid = dynamic_cast<const BoxModel*>(&element)) {
        paintBox(painter, *grid, rect);
    } else if (const auto* image = dynamic_cast<const ImageModel*>(&element)) {
        paintImage(painter, *image, rect);
    } else if (const auto* child = dynamic_cast<const ChildReportModel*>(&element)) {
        // The frame in its light blue tint, named as the list it prints.
        painter.fillRect(rect, QColor(0xC0, 0xC0, 0xFF, 0x40));
        outline(painter, rect, Qt::DashLine);
        FontFields caption;
        caption.Alignment = 1;
        // The list name is right-aligned at the bottom of the frame, kept 60 twips in from the
        // right edge.
        drawText(painter, rect.adjusted(0, 0, -60, 0), child->listName(), caption, 1, 0xC08080);
    }
}


void paintContentArea(QPainter& painter, double width, double height) {
    const QRectF rect(0, 0, width, height);
    // A translucent tint with a solid outline marks the main area, unlike the dotted outlines of
    // elements.
    painter.fillRect(rect, QColor(0xFF, 0xFF, 0xC0, 0x60));
    outline(painter, rect, Qt::SolidLine);
}

void paintBackground(QPainter& painter, const PageModel& page, double pageWidthTwips) {
    if (!page.background) return;
    const QImage picture = loadPicture(page.background->bytes());
    // A picture with no width is skipped, which also keeps the division below away from zero.
    if (picture.isNull() || picture.width() == 0) return;
    // As wide as the page, its proportions kept; offsets in centimetres.
    const double height = pageWidthTwips * picture.height() / picture.width();
    // The offsets are centimetres multiplied by 567 twips per centimetre.
    painter.drawImage(QRectF(page.bgLeft * 567, page.bgTop * 567, pageWidthTwips, height), picture);
}

}  // namespace ky::designer
