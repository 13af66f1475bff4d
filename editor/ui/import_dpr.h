#pragma once

#include <QWidget>

namespace brixo {

// An empty form made at start and never shown.
class TImportDPR : public QWidget {
    Q_OBJECT
public:
    explicit TImportDPR(QWidget* parent = nullptr) : QWidget(parent)
    {
        setObjectName(QStringLiteral("ImportDPR"));
        setWindowTitle(QStringLiteral("ImportDPR"));
        resize(509, 334);
    }
};

} // namespace brixo
