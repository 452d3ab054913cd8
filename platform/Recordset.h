#pragma once
#include <cstdint>
#include <string>

#include "platform/Objeto.h"
#include "platform/Valor.h"

namespace plataforma {

// A column of a recordset's current row (an ADO Field).
class Campo {
public:
    virtual ~Campo() = default;
    virtual const std::string& Name() const = 0;
    // The current row's value; reading past the end raises an error.
    virtual Valor Value() const = 0;
};

// The columns of a recordset (ADO Fields).
class Campos {
public:
    virtual ~Campos() = default;
    virtual int32_t Count() const = 0;
    virtual Campo& Item(int32_t indice) = 0;
    // By column name, without regard to case; an unknown name raises an error.
    virtual Campo& Item(const std::string& nombre) = 0;
    Campo& operator()(const std::string& nombre) { return Item(nombre); }
};

// A query's rows (an ADO Recordset). The method for ADO's EOF is Eof():
// EOF is a macro of the C library.
class Recordset : public Objeto {
public:
    virtual bool Eof() const = 0;
    virtual Campos& Fields() = 0;
    virtual int32_t RecordCount() const = 0;
    virtual void AddNew() = 0;
    virtual void MoveNext() = 0;
    virtual void Update() = 0;
};

// An open database connection (an ADO Connection); callers only pass it back.
class Conexion : public Objeto {};

} // namespace plataforma
