#pragma once
// The headers nearly every screen test reads, compiled once for all of them (see tests/CMakeLists.txt):
// the core tests' set and the widgets most screens use.

#include "TestPrecompiled.h"

#include <QAbstractButton>
#include <QAbstractListModel>
#include <QApplication>
#include <QCache>
#include <QColor>
#include <QDialog>
#include <QDir>
#include <QEasingCurve>
#include <QFont>
#include <QGraphicsEffect>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMargins>
#include <QMessageBox>
#include <QPixmap>
#include <QPointF>
#include <QPushButton>
#include <QRectF>
#include <QScopeGuard>
#include <QScrollArea>
#include <QScrollBar>
#include <QSize>
#include <QSizeF>
#include <QVariantAnimation>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <QWidget>
