#include "editor/document/word_list.h"

#include <algorithm>
#include <stdexcept>

namespace brixo {

namespace {

const std::string kEmpty;

RowPtr makeRow(std::string native, size_t languages)
{
    auto row = std::make_shared<Row>();
    row->native = std::move(native);
    row->translations.resize(languages);
    return row;
}

unsigned char foldAz(unsigned char c)
{
    return (c >= 'a' && c <= 'z') ? static_cast<unsigned char>(c - 'a' + 'A') : c;
}

// The header-click order: empty texts after all others; otherwise a-z count as
// A-Z, other bytes by their code, and a text comes before those it begins.
bool sortsBefore(std::string_view a, std::string_view b)
{
    if (a.empty() || b.empty())
        return !a.empty() && b.empty();
    const size_t n = std::min(a.size(), b.size());
    for (size_t i = 0; i < n; ++i) {
        const unsigned char x = foldAz(static_cast<unsigned char>(a[i]));
        const unsigned char y = foldAz(static_cast<unsigned char>(b[i]));
        if (x != y)
            return x < y;
    }
    return a.size() < b.size();
}

} // namespace

const std::string& TState::cell(int language, int k) const
{
    const Row& row = *Rows.at(static_cast<size_t>(k));
    if (language == 0)
        return row.native;
    return row.translations.at(static_cast<size_t>(language - 1));
}

bool TState::sameContentAs(const TState& other) const
{
    if (StringCount != other.StringCount || LanguageCount != other.LanguageCount
        || Languages != other.Languages || Rows.size() != other.Rows.size())
        return false;
    for (size_t j = 0; j < Rows.size(); ++j)
        if (Rows[j] != other.Rows[j] && !(*Rows[j] == *other.Rows[j]))
            return false;
    return true;
}

WordList::WordList(const kevra::WordListContents& contents) : languages_(contents.languages)
{
    const size_t n = languages_.size();
    for (const auto& cells : contents.rows) {
        auto row = std::make_shared<Row>();
        if (!cells.empty())
            row->native = cells[0];
        row->translations.resize(n);
        for (size_t k = 0; k < n && k + 1 < cells.size(); ++k)
            row->translations[k] = cells[k + 1];
        rows_.push_back(std::move(row));
    }
}

int WordList::languageCount() const { return static_cast<int>(languages_.size()); }

const std::string& WordList::languageName(int i) const { return languages_.at(static_cast<size_t>(i)); }

const std::vector<std::string>& WordList::languageNames() const { return languages_; }

void WordList::setLanguageName(int i, std::string name)
{
    languages_.at(static_cast<size_t>(i)) = std::move(name);
}

// Rows are never changed in place, since snapshots may share them: an edit
// makes a new row object and puts it in the old one's place.
template <typename Edit>
void WordList::editRow(int j, Edit&& edit)
{
    auto copy = std::make_shared<Row>(*rows_.at(static_cast<size_t>(j)));
    edit(*copy);
    rows_.set(static_cast<size_t>(j), std::move(copy));
}

void WordList::addLanguage(std::string name)
{
    languages_.push_back(std::move(name));
    for (int j = 0; j < rowCount(); ++j)
        editRow(j, [](Row& r) { r.translations.emplace_back(); });
}

void WordList::deleteLanguage(int i)
{
    if (i < 0 || i >= languageCount())
        throw std::out_of_range("deleteLanguage: no such language");
    languages_.erase(languages_.begin() + i);
    for (int j = 0; j < rowCount(); ++j)
        editRow(j, [i](Row& r) { r.translations.erase(r.translations.begin() + i); });
}

int WordList::findLanguage(std::string_view exact) const
{
    for (size_t i = 0; i < languages_.size(); ++i)
        if (languages_[i] == exact)
            return static_cast<int>(i);
    return -1;
}

int WordList::rowCount() const { return static_cast<int>(rows_.size()); }

const Row& WordList::row(int j) const { return *rows_.at(static_cast<size_t>(j)); }

const std::string& WordList::native(int j) const { return row(j).native; }

const std::string& WordList::translation(int j, int k) const
{
    return row(j).translations.at(static_cast<size_t>(k));
}

void WordList::setNative(int j, std::string text)
{
    if (native(j) == text)
        return;
    editRow(j, [&](Row& r) { r.native = std::move(text); });
}

void WordList::setTranslation(int j, int k, std::string text)
{
    if (translation(j, k) == text)
        return;
    editRow(j, [&](Row& r) { r.translations[static_cast<size_t>(k)] = std::move(text); });
}

void WordList::appendRow(std::string native)
{
    rows_.push_back(makeRow(std::move(native), languages_.size()));
}

void WordList::appendRows(std::vector<std::string> natives)
{
    for (auto& text : natives)
        rows_.push_back(makeRow(std::move(text), languages_.size()));
}

void WordList::deleteRows(std::vector<int> indices)
{
    std::vector<char> gone(rows_.size(), 0);
    bool any = false;
    for (int j : indices)
        if (j >= 0 && static_cast<size_t>(j) < rows_.size())
            gone[static_cast<size_t>(j)] = any = true;
    if (!any)
        return;
    std::vector<RowPtr> kept;
    kept.reserve(rows_.size());
    for (size_t j = 0; j < rows_.size(); ++j)
        if (!gone[j])
            kept.push_back(rows_[j]);
    rows_.assign(kept);
}

void WordList::sortByColumn(int column)
{
    if (column < 0 || column > languageCount())
        return;
    auto key = [column](const RowPtr& r) -> const std::string& {
        return column == 0 ? r->native : r->translations[static_cast<size_t>(column - 1)];
    };
    auto rows = rows_.toVector();
    std::stable_sort(rows.begin(), rows.end(),
                     [&](const RowPtr& a, const RowPtr& b) { return sortsBefore(key(a), key(b)); });
    rows_.assign(rows);
}

void WordList::clear()
{
    languages_.clear();
    rows_.clear();
}

TState WordList::saveState() const
{
    TState s;
    s.Languages = languages_;
    s.Rows = rows_.toVector();
    s.StringCount = rowCount();
    s.LanguageCount = languageCount();
    return s;
}

void WordList::restoreState(const TState& state)
{
    languages_ = state.Languages;
    rows_.assign(state.Rows);
}

DocumentSnapshot WordList::snapshot() const { return {languages_, rows_}; }

void WordList::restoreSnapshot(const DocumentSnapshot& snapshot)
{
    languages_ = snapshot.languages;
    rows_ = snapshot.rows;
}

TState DocumentSnapshot::toState() const
{
    TState s;
    s.Languages = languages;
    s.Rows = rows.toVector();
    s.StringCount = static_cast<int>(rows.size());
    s.LanguageCount = static_cast<int>(languages.size());
    return s;
}

kevra::WordListContents WordList::toContents() const
{
    kevra::WordListContents c;
    c.languages = languages_;
    c.rows.reserve(rows_.size());
    for (size_t j = 0; j < rows_.size(); ++j) {
        const auto& r = rows_[j];
        std::vector<std::string> cells;
        cells.reserve(1 + r->translations.size());
        cells.push_back(r->native);
        cells.insert(cells.end(), r->translations.begin(), r->translations.end());
        c.rows.push_back(std::move(cells));
    }
    return c;
}

std::string WordList::toFileBytes() const
{
    size_t expected = 4;
    for (const auto& name : languages_)
        expected += 4 + name.size();
    for (size_t j = 0; j < rows_.size(); ++j) {
        expected += 4 + rows_[j]->native.size();
        for (const auto& t : rows_[j]->translations)
            expected += 4 + t.size();
    }
    kevra::WordListWriter w(expected);
    w.writeInteger(languageCount());
    for (const auto& name : languages_)
        w.writeCell(name);
    for (size_t j = 0; j < rows_.size(); ++j) {
        w.writeCell(rows_[j]->native);
        for (const auto& t : rows_[j]->translations)
            w.writeCell(t);
    }
    return w.take();
}

} // namespace brixo
