/*
 * Keeps the texts of translated properties so that a new language starts from the program's own
 * text, not from an earlier translation. remember() fills one slot per object, index_ leads from
 * an object's address to its slot, and retranslate() goes through the slots in order. A destroyed
 * object's signal reaches forget(), which empties the slot but leaves it in place; compact() drops
 * empty slots once no retranslate() runs.
 */
#include "kevra/retranslation.h"

#include <QObject>

namespace kevra {

Retranslation::~Retranslation()
{
    // The connected lambdas hold this, so objects that outlive it must be disconnected first.
    clear();
}

void Retranslation::clear()
{
    for (Remembered& r : objects_)
        QObject::disconnect(r.destroyed);
    objects_.clear();
    index_.clear();
    dead_ = 0;
}

qsizetype Retranslation::propertyCount() const
{
    qsizetype n = 0;
    for (const Remembered& r : objects_)
        n += r.object ? static_cast<qsizetype>(r.texts.size()) : 0;
    return n;
}

void Retranslation::remember(QObject* object, const QMetaProperty& property, int source, const QString& before,
                             const QString& after)
{
    auto found = index_.find(object);
    if (found == index_.end()) {
        Remembered r;
        r.object = object;
        // The object's own signal, no receiver object: it comes from inside
        // ~QObject, where only the address is used.
        r.destroyed = QObject::connect(object, &QObject::destroyed, [this](QObject* gone) { forget(gone); });
        // The new slot's number is the size before push_back, so the index entry is made first.
        found = index_.emplace(object, objects_.size()).first;
        objects_.push_back(std::move(r));
    }
    std::vector<Text>& texts = objects_[found->second].texts;
    const int index = property.propertyIndex();
    for (Text& t : texts) {
        if (t.property != index)
            continue;
        // With "Open" shown as "Öffnen", a second walk gets "Öffnen" as before: it equals written,
        // so original stays "Open".
        if (t.written != before) // the program wrote its own text since
            t.original = before, t.source = source;
        t.written = after;
        return;
    }
    texts.push_back({index, source, before, after});
}

void Retranslation::forget(QObject* object)
{
    const auto found = index_.find(object);
    if (found == index_.end())
        return;
    Remembered& r = objects_[found->second];
    r.object = nullptr;
    r.texts = {};
    QObject::disconnect(r.destroyed);
    // A later object may get the same address and must then start with a slot of its own.
    index_.erase(found);
    ++dead_;
    // 65 empty slots of 100 are compacted, 65 of 200 are not.
    if (!busy_ && dead_ > 64 && dead_ * 2 > objects_.size())
        compact();
}

void Retranslation::compact()
{
    std::vector<Remembered> live;
    live.reserve(objects_.size() - dead_);
    for (Remembered& r : objects_) {
        if (!r.object)
            continue;
        index_[r.object] = live.size();
        live.push_back(std::move(r));
    }
    objects_ = std::move(live);
    dead_ = 0;
}

void Retranslation::retranslate(const Translator& translate)
{
    ++busy_;
    // By index, and each slot looked up again after every write: a setter
    // may destroy objects or start a walk that remembers new ones.
    for (size_t i = 0; i < objects_.size(); ++i) {
        for (size_t k = 0; k < objects_[i].texts.size();) {
            QObject* object = objects_[i].object;
            if (!object)
                break;
            // A copy, as the setter below may make objects_ or texts reallocate.
            const Text t = objects_[i].texts[k];
            const QMetaProperty property = object->metaObject()->property(t.property);
            const QString now = property.read(object).toString();
            if (now != t.written) {
                auto& texts = objects_[i].texts;
                texts.erase(texts.begin() + static_cast<std::ptrdiff_t>(k));
                // The erase moved the next text to k, so k stays.
                continue;
            }
            const QString translated = translate(t.original, t.source);
            if (translated == now) {
                ++k;
                continue;
            }
            property.write(object, translated);
            if (!objects_[i].object || k >= objects_[i].texts.size() || objects_[i].texts[k].property != t.property)
                continue; // gone or changed under the setter: looked at again
            objects_[i].texts[k].written = property.read(object).toString();
            ++k;
        }
    }
    --busy_;
    if (!busy_ && dead_ * 2 > objects_.size())
        compact();
}

} // namespace kevra
