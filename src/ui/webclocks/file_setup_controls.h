// Small builders for the controls of the file setup window, shared by its two source files.
#pragma once
#include "platform/event_controls.h"
#include "platform/own_pictures.h"
#include "ui/common/window_requests.h"

#include <QFrame>
#include <QLabel>
#include <QLatin1String>
#include <QLineEdit>
#include <QObject>
#include <QPixmap>
#include <QPushButton>
#include <QRect>

namespace tiku::filefrm {

// Each builder hands the new widget to parent, which owns and deletes it; the object name is read
// as Latin-1 text.
inline QLabel* makeLabel(QWidget* parent, const char* name, const QString& text, QRect rect) {
    auto* l = new QLabel(text, parent);
    l->setObjectName(QLatin1String(name));
    l->setGeometry(rect);
    return l;
}

inline QLineEdit* makeBox(QWidget* parent, const char* name, int maxLength, const QString& tip,
                          QRect rect) {
    auto* t = new QLineEdit(parent);
    t->setObjectName(QLatin1String(name));
    // The cap holds for typing and for setText alike.
    t->setMaxLength(maxLength);
    t->setToolTip(tip);
    t->setGeometry(rect);
    return t;
}

inline QPushButton* makeButton(QWidget* parent, const char* name, const QString& text,
                               const QString& tip, QRect rect) {
    auto* b = new QPushButton(text, parent);
    b->setObjectName(QLatin1String(name));
    b->setToolTip(tip);
    b->setGeometry(rect);
    return b;
}

// The help picture opens `topic`.
inline EventLabel* helpImage(QWidget* parent, const char* name, QRect rect, QLatin1String topic,
                             WindowRequests& requests) {
    auto* h = new EventLabel(parent, QLatin1String(name));
    h->setGeometry(rect);
    h->setPixmap(OwnPixmap(QStringLiteral(":/assets/help_icon.png")));
    // The picture is stretched to rect whatever its own size.
    h->setScaledContents(true);
    h->setToolTip(QObject::tr("Get Help"));
    h->setAccessibleName(QObject::tr("Get Help"));
    // The label is the slot's context, so the connection ends with it; requests is captured by
    // reference and topic only views its characters, so both must outlive the label.
    QObject::connect(h, &EventLabel::clicked, h, [&requests, topic] { requests.showHelp(topic); });
    return h;
}

inline QFrame* makeFrame(QWidget* parent, const char* name, QRect rect) {
    auto* f = new QFrame(parent);
    f->setObjectName(QLatin1String(name));
    // The frame only outlines and groups children that are placed at coordinates inside it.
    f->setFrameShape(QFrame::StyledPanel);
    f->setGeometry(rect);
    return f;
}

} // namespace tiku::filefrm
