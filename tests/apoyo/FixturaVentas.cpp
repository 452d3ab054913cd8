/*
 * Supplies the SQL that creates and fills the sales tables, makes the real component objects, and
 * reads tables back as strings that can be compared. The row builders only return statement text,
 * which the caller has to run. Their INSERTs name no columns, so the order and number of values
 * must follow EsquemaVentas. Filas asks the server for the table's columns and builds one query
 * from them.
 */
#include "tests/apoyo/FixturaVentas.h"

#include "platform/Automatizacion.h"
#include "tests/apoyo/BasesDDDePrueba.h"

namespace prueba {

const char* const EsquemaVentas = R"(
CREATE TABLE tickets (
  Id INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
  Venta INT NOT NULL,
  Fecha DATE NOT NULL,
  Hora DATETIME(6) NULL,
  Caja SMALLINT NOT NULL DEFAULT 1,
  Cliente VARCHAR(80) NULL,
  Total DECIMAL(12,2) NOT NULL DEFAULT 0,
  Impuesto DECIMAL(12,4) NULL,
  Descuento FLOAT NULL,
  Notas TEXT NULL,
  Firma BLOB NULL,
  KEY (Fecha)
);
CREATE TABLE ticketsdetalle (
  Id INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
  IdTicket INT NOT NULL,
  IdKardex INT NULL,
  Articulo VARCHAR(60) NOT NULL,
  Descripcion VARCHAR(120) NULL,
  Cantidad DECIMAL(10,3) NOT NULL,
  Precio DECIMAL(12,4) NOT NULL,
  Peso FLOAT NULL,
  KEY (IdTicket)
);
CREATE TABLE historicoalmacen (
  Id INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
  Articulo VARCHAR(60) NOT NULL,
  Movimiento DATETIME(6) NOT NULL,
  Cantidad DECIMAL(10,3) NOT NULL,
  Existencia DOUBLE NULL,
  Concepto VARCHAR(100) NULL
);
)";

std::string Ticket(int id, int venta, const std::string& fecha, bool otra) {
    std::string i = std::to_string(id);
    // The other row keeps Id, Venta and Fecha as given, so only the remaining columns tell the two
    // versions apart.
    if (otra)
        return "INSERT INTO tickets VALUES (" + i + "," + std::to_string(venta) + ",'" + fecha +
               "',NULL,9,'Otro cliente',1.00,NULL,NULL,'cambiado',NULL);";
    // With id 7: Hora ends in 13:45:07.100007, Cliente in "7", Total is 798.05, Impuesto 7.1250
    // and Descuento 7/7. Adding 100000 keeps the fraction at six digits, without leading zeros to
    // pad.
    return "INSERT INTO tickets VALUES (" + i + "," + std::to_string(venta) + ",'" + fecha + "','" + fecha +
           " 13:45:07." + std::to_string(100000 + id) + "',2,'José Núñez Peña " + i + "'," + i + "98.05," + i +
           ".1250," + std::to_string(id) + "/7,'Pagó con tarjeta; cambio 0,50 € ñ',CONCAT(X'00FF0D0A27',CHAR(" +
           i + " % 256)));";
}

std::string Linea(int id, int idTicket, std::optional<int> idKardex, bool otra) {
    std::string i = std::to_string(id);
    // An absent idKardex becomes the bare word NULL, which goes into the statement unquoted.
    std::string k = idKardex ? std::to_string(*idKardex) : "NULL";
    if (otra)
        return "INSERT INTO ticketsdetalle VALUES (" + i + "," + std::to_string(idTicket) + "," + k +
               ",'OTRO',NULL,0,0,NULL);";
    // With id 8: Cantidad is 8 % 7 + 1 = 2, so 2.250; Precio is 8.3333 and Peso 8/3, which has no
    // exact binary form.
    return "INSERT INTO ticketsdetalle VALUES (" + i + "," + std::to_string(idTicket) + "," + k + ",'ART" + i +
           "','Café molido «Añejo» 250 g','" + std::to_string(id % 7 + 1) + ".250','" + i + ".3333'," + i +
           "/3);";
}

std::string Stock(int id, bool otra) {
    std::string i = std::to_string(id);
    if (otra)
        return "INSERT INTO historicoalmacen VALUES (" + i + ",'OTRO','2001-01-01 00:00:00',0,NULL,NULL);";
    // With id 4: Movimiento ends in .200004, Cantidad is -(4 % 5 + 1), so -5.500, and Existencia
    // is 4e-3.
    return "INSERT INTO historicoalmacen VALUES (" + i + ",'ART" + i + "','2010-03-05 08:00:00." +
           std::to_string(200000 + id) + "','-" + std::to_string(id % 5 + 1) + ".500'," + i +
           "e-3,'Salida por venta: línea de «mostrador»');";
}

plataforma::Ref<mktv5::BasesDD> BaseReal(const std::string& base, const DatosServidor& cuenta) {
    auto b = plataforma::Como<mktv5::BasesDD>(plataforma::CreaObjetoPorNombre("mktv5.BasesDD"));
    ApuntaAlServidor(*b, base, cuenta);
    return b;
}

plataforma::Ref<mktv5::libMKRA> UtileriaReal() {
    return plataforma::Como<mktv5::libMKRA>(plataforma::CreaObjetoPorNombre("mktv5.libMKRA"));
}

std::vector<std::string> Filas(MYSQL* m, const std::string& base, const std::string& tabla,
                               const std::string& donde) {
    auto columnas = Consulta(m, "SELECT COLUMN_NAME, DATA_TYPE FROM information_schema.COLUMNS WHERE "
                                "TABLE_SCHEMA='" + base + "' AND TABLE_NAME='" + tabla +
                                "' ORDER BY ORDINAL_POSITION");
    std::string lista;
    for (auto& c : columnas) {
        std::string n = "`" + *c[0] + "`";
        bool flotante = *c[1] == "float" || *c[1] == "double";
        // MySQL prints a FLOAT rounded to few digits, so two different values could look equal;
        // widening to DOUBLE first shows them apart. The other columns become BINARY because HEX
        // of a number would give its integer value, not its bytes.
        std::string valor = flotante ? "CAST(CAST(" + n + " AS DOUBLE) AS CHAR)" : "CAST(" + n + " AS BINARY)";
        // CONCAT_WS skips NULL arguments, which would shift the later fields; the word NULL holds
        // the place and cannot be mistaken for hex digits.
        lista += (lista.empty() ? "" : ",") + ("IFNULL(HEX(" + valor + "),'NULL')");
    }
    std::vector<std::string> filas;
    for (auto& f : Consulta(m, "SELECT CONCAT_WS('|'," + lista + ") FROM `" + base + "`.`" + tabla +
                                   "` WHERE " + donde + " ORDER BY Id"))
        filas.push_back(*f[0]);
    return filas;
}

} // namespace prueba
