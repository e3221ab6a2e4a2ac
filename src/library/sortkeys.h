#pragma once

#include <QString>
#include <cstddef>
#include <string>
#include <vector>

// The library's sort keys (LibrarySortKey) of many texts, side by side in
// one buffer: a long list sorts without an allocation per text, and its
// keys sit close together while they are compared.
class SortKeys {
public:
    void reserve(std::size_t texts, std::size_t bytes);
    void append(const QString &text);
    // <0, 0 or >0 as the texts at a and b (0-based, in append order) collate.
    int compare(std::size_t a, std::size_t b) const;

private:
    std::string m_bytes;
    std::vector<std::size_t> m_ends; // where each key ends in m_bytes
};
