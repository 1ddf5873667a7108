/*
 * Holds an image element's data field, data source, auto-size flag and picture stream, and moves
 * them to and from a template record. readFields sends the stream through setPicStm, so a stream
 * that is not a recognised picture file fails the record instead of being kept.
 */
#include "report/template/elements/image_model.h"

#include "report/template/elements/picture_format.h"

#include <algorithm>

namespace ky {

Status ImageModel::setPicStm(StreamPtr picture) {
    // An empty stream is written as an empty element, which reads back as no
    // picture; accepting it keeps a cleared picture from failing.
    if (picture && picture->size() > 0 && !isPicture(picture->bytes()))
        return fail(QStringLiteral("the picture is not a bitmap, JPEG, GIF, PNG, EMF or WMF file"));
    PicStm = std::move(picture);
    return {};
}

QString ImageModel::caption() const { return DataField.isEmpty() ? QStringLiteral("曲线图") : DataField; }

// With AutoSize the picture fills the element; otherwise it keeps its natural size clipped to the
// element, so a 5 by 3 picture in a 4 by 4 element gets 4 by 3.
QRectF ImageModel::pictureRect(QSizeF natural) const {
    const QRectF element(0, 0, geometry.width, geometry.height);
    if (AutoSize) return element;
    return QRectF(QPointF(0, 0), natural).intersected(element);
}

void ImageModel::resized() {
    geometry.width = std::max(geometry.width, kMinimumSize);
    geometry.height = std::max(geometry.height, kMinimumSize);
}

void ImageModel::readFields(RecordReader& record) {
    DataField = record.text("DataField");
    DataSourceID = record.integer("DataSourceID", 0);
    AutoSize = record.requiredFlag("AutoSize");
    const StreamPtr picture = record.stream("PicStm");
    if (const Status set = setPicStm(picture); !set) record.failWith(QStringLiteral("Image: PicStm: ") + set.error());
}

void ImageModel::writeFields(RecordWriter& record) const {
    record.text("DataField", DataField);
    record.integer("DataSourceID", DataSourceID);
    record.flag("AutoSize", AutoSize);
    record.stream("PicStm", PicStm);
}

}  // namespace ky
