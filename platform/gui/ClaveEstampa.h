#pragma once
#include <QRect>

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>

namespace plataforma {

// What a kept image of a caption shows: its rectangle and each piece drawn
// in it, with its place. Held in place, without a text to build and hash
// byte by byte: a lookup runs for every strip of every pass.
struct ClaveEstampa {
    static constexpr size_t MaximoPiezas = 12;  // more, and the strip is drawn, not kept
    struct Lugar {
        uint64_t x;  // the bits of its x, as laid out
        uint32_t pieza;
        int32_t y;
        bool operator==(const Lugar&) const = default;
    };
    QRect rect;
    size_t piezas = 0;
    std::array<Lugar, MaximoPiezas> lugares{};

    // False when there is no room for another piece.
    bool Anade(uint32_t pieza, double x, int y) {
        if (piezas == MaximoPiezas) return false;
        lugares[piezas++] = {std::bit_cast<uint64_t>(x), pieza, y};
        return true;
    }
    bool operator==(const ClaveEstampa& o) const {
        if (rect != o.rect || piezas != o.piezas) return false;
        for (size_t i = 0; i < piezas; ++i)
            if (!(lugares[i] == o.lugares[i])) return false;
        return true;
    }
};

struct HashClaveEstampa {
    size_t operator()(const ClaveEstampa& c) const {
        uint64_t h = 0;
        auto mezcla = [&h](uint64_t v) { h = (h ^ v) * 0x9E3779B97F4A7C15ULL; };
        mezcla(static_cast<uint32_t>(c.rect.x()) | uint64_t(static_cast<uint32_t>(c.rect.y())) << 32);
        mezcla(static_cast<uint32_t>(c.rect.width()) | uint64_t(static_cast<uint32_t>(c.rect.height())) << 32);
        for (size_t i = 0; i < c.piezas; ++i) {
            mezcla(c.lugares[i].x);
            mezcla(c.lugares[i].pieza | uint64_t(static_cast<uint32_t>(c.lugares[i].y)) << 32);
        }
        return static_cast<size_t>(h ^ (h >> 29));
    }
};

} // namespace plataforma
