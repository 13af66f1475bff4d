#include "kevra/kevra.h"

#include "kevra/text_codec.h"

#include <QApplication>
#include <QFile>
#include <QMessageBox>
#include <QWidget>

#include <cstdio>

TKevra::TKevra(QObject* owner) : QObject(owner)
{
    SetLanguage(0);
}

TKevra::~TKevra() = default;

void TKevra::setMessageHandler(MessageHandler handler)
{
    messageHandler_ = std::move(handler);
}

void TKevra::showMessage(const QString& text) const
{
    if (messageHandler_) {
        messageHandler_(text);
        return;
    }
    if (qobject_cast<QApplication*>(QCoreApplication::instance())) {
        QWidget* owner = nullptr;
        for (QObject* o = parent(); o && !owner; o = o->parent())
            owner = qobject_cast<QWidget*>(o);
        QMessageBox::critical(owner ? owner->window() : nullptr, tr("Error"), text);
        return;
    }
    const QByteArray line = text.toLocal8Bit() + '\n';
    std::fwrite(line.constData(), 1, static_cast<size_t>(line.size()), stderr);
}

void TKevra::SetLanguage(int value)
{
    if (value < 0 || value > LanguageCount()) {
        showMessage(QStringLiteral("Invalid language!"));
        return;
    }
    FLanguage = value;
}

bool TKevra::LoadLanguageList(const QString& fileName)
{
    // Only a missing file is reported: one that cannot be read, or that ends
    // inside its header, leaves the table in use as it was.
    const auto outcome = kevra::loadLanguageList(QFile::encodeName(fileName).toStdString(), table_);
    if (outcome.status == kevra::LoadResult::NotFound)
        showMessage(QStringLiteral("Couldn't find the file: ") + fileName);
    return outcome.status == kevra::LoadResult::Loaded;
}

int TKevra::LanguageByName(const QString& name) const
{
    bool lossless = true;
    const std::string bytes = kevra::encodeText(name, encoding(), &lossless);
    // A name the table's code page cannot hold is no name in the table.
    return lossless ? table_.LanguageByName(bytes) : -1;
}

QString TKevra::LanguageName(int language) const
{
    if (language < 1 || language > LanguageCount())
        return {};
    return kevra::decodeText(table_.languageNames()[static_cast<size_t>(language - 1)], encoding());
}

void TKevra::Translate(const QString& text, int source, QString& result) const
{
    kevra::translateText(table_, text, source, FLanguage, {FFilterSymbols, FCaseSensitive, FSearchSubStrings}, result);
}

QString TKevra::Translate(const QString& text, int source) const
{
    QString result;
    Translate(text, source, result);
    return result;
}

void TKevra::TranslateTStrings(QStringList& list, int source) const
{
    const qsizetype count = list.size();
    for (qsizetype i = 0; i < count; ++i)
        list[i] = Translate(list[i], source);
}
