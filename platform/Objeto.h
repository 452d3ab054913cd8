#pragma once
// Base of every automation object: what the component library hands out
// and what the program holds in its object variables.
namespace plataforma {

class Objeto {
public:
    virtual ~Objeto() = default;
};

} // namespace plataforma
