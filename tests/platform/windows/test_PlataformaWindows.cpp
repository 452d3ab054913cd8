#include <windows.h>

#include <aclapi.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/Archivo.h"
#include "platform/Proceso.h"
#include "platform/Red.h"
#include "platform/QueHacer.h"
#include "platform/Ruta.h"
#include "platform/windows/Seguridad.h"
#include "platform/windows/Sistema.h"
#include "platform/windows/Texto.h"
#include "tests/apoyo/CarpetaTemporal.h"
#include "tests/apoyo/ErrorDe.h"

using plataforma::windows::Ancho;
using plataforma::windows::Estrecho;
using prueba::CarpetaTemporal;
using prueba::ErrorDe;
namespace err = plataforma::err;

namespace {

std::string carpetaActual() {
    wchar_t b[MAX_PATH];
    const DWORD n = ::GetCurrentDirectoryW(MAX_PATH, b);
    return Estrecho(std::wstring(b, n));
}

std::string contenido(const std::string& ruta) {
    auto c = plataforma::LeeArchivo(ruta, "el archivo");
    return c ? *c : "(no existe)";
}

DWORD atributos(const std::string& ruta) { return ::GetFileAttributesW(Ancho(ruta).c_str()); }

// Windows paths inside the temporary folder, with backslashes.
std::string en(const CarpetaTemporal& d, const std::string& nombre) {
    return d.Ruta() + "\\" + nombre;
}

// The current folder back as it was after each test.
class CarpetaActualTest : public ::testing::Test {
protected:
    void SetUp() override { inicial_ = Ancho(carpetaActual()); }
    void TearDown() override { ::SetCurrentDirectoryW(inicial_.c_str()); }

private:
    std::wstring inicial_;
};

} // namespace

TEST(ProgramaTest, CarpetaYNombreBaseDelPrograma) {
    const std::string carpeta = plataforma::CarpetaEjecutable();
    EXPECT_EQ(plataforma::NombreBaseEjecutable(), "test_PlataformaWindows");
    EXPECT_TRUE(carpeta.ends_with("\\bin")) << carpeta;
    EXPECT_TRUE(plataforma::EstadoDe(carpeta + "\\test_PlataformaWindows.exe")->normal);
    // The platform's own DLL sits beside the program.
    EXPECT_EQ(plataforma::CarpetaDelModulo(reinterpret_cast<const void*>(&plataforma::EstadoDe)),
              carpeta);
}

// After the protection a crash ends the process at once with the crash's
// code: no error-reporting box, no reporter or debugger that dumps its memory.
TEST(ProgramaTest, TrasProtegerLaMemoriaUnFalloTerminaSinVolcado) {
    constexpr DWORD codigo = 0xE0C0FFEE;
    EXPECT_EXIT(
        {
            plataforma::ProtegeMemoria();
            ::RaiseException(codigo, EXCEPTION_NONCONTINUABLE, 0, nullptr);
        },
        [](int estado) { return static_cast<DWORD>(estado) == codigo; }, "");
    plataforma::ProtegeMemoria();
    const UINT modo = ::GetErrorMode();
    EXPECT_TRUE(modo & SEM_NOGPFAULTERRORBOX) << modo;
    EXPECT_TRUE(modo & SEM_FAILCRITICALERRORS) << modo;
}

TEST(ProgramaTest, ElEntornoDeUnErrorNoTieneGrupoDeCarpeta) {
    plataforma::Error e(75, "x");
    e.Donde().archivo = "C:\\copiaventas.ini";
    const auto en = plataforma::EntornoDe(e);
    EXPECT_EQ(en.archivoIni, "test_PlataformaWindows.ini");
    EXPECT_FALSE(en.usuario.empty());
    EXPECT_EQ(en.grupoCarpeta, "");
    EXPECT_EQ(en.sistema, plataforma::Sistema::Windows);
    EXPECT_EQ(en.carpeta, "C:\\");
}

// The advice on a file that cannot be written names its folder, accents
// kept, in Windows' words: no POSIX command reaches a Windows operator.
TEST(ProgramaTest, ElConsejoDeUnArchivoHablaDeWindows) {
    plataforma::Error e(75, "x");
    e.Donde().archivo = "C:\\Tienda Añil\\copiaventas.ini";
    const std::string linea = plataforma::QueHacer(e, plataforma::EntornoDe(e));
    EXPECT_NE(linea.find("en la carpeta C:\\Tienda Añil: instale el programa en una carpeta de la que sea dueño"),
              std::string::npos) << linea;
    EXPECT_NE(linea.find("Propiedades → Seguridad"), std::string::npos) << linea;
    EXPECT_EQ(linea.find("sudo"), std::string::npos) << linea;
    EXPECT_EQ(plataforma::QueHacer(plataforma::Error(429, "x"), plataforma::EntornoDe(e)).find("libmktv5.so"),
              std::string::npos);
}

TEST_F(CarpetaActualTest, ChDirCambiaLaCarpetaDeSuUnidadYChDriveLaUnidad) {
    CarpetaTemporal d;  // on C:, under Wine's user folder
    const std::string otra = en(d, "Ventas ñ");
    ::CreateDirectoryW(Ancho(otra).c_str(), nullptr);

    // From the program's folder (Z: under Wine): ChDir to C: leaves the
    // current drive, ChDrive then lands in the folder ChDir chose.
    plataforma::CambiaCarpeta(plataforma::CarpetaEjecutable());
    ASSERT_EQ(carpetaActual().substr(0, 2), plataforma::CarpetaEjecutable().substr(0, 2));
    ASSERT_NE(otra.substr(0, 2), carpetaActual().substr(0, 2));
    const std::string antes = carpetaActual();
    plataforma::CambiaCarpeta(otra);
    EXPECT_EQ(carpetaActual(), antes);
    plataforma::CambiaUnidad(otra);
    EXPECT_EQ(carpetaActual(), otra);

    // On the current drive ChDir changes the folder at once; a UNC path
    // keeps the drive; the drive's letter alone is enough for ChDrive.
    plataforma::CambiaCarpeta(d.Ruta());
    EXPECT_EQ(carpetaActual(), d.Ruta());
    plataforma::CambiaUnidad("\\\\servidor\\recurso\\tarvelo");
    EXPECT_EQ(carpetaActual(), d.Ruta());
    plataforma::CambiaUnidad(plataforma::CarpetaEjecutable().substr(0, 1));
    EXPECT_EQ(carpetaActual(), plataforma::CarpetaEjecutable());
}

TEST_F(CarpetaActualTest, UnaCarpetaOUnidadQueNoEstaDaSuError) {
    CarpetaTemporal d;
    const std::string falta = en(d, "no-existe");
    auto e = ErrorDe([&] { plataforma::CambiaCarpeta(falta); });
    EXPECT_EQ(e.Number(), err::ErrorAccesoArchivo);
    EXPECT_TRUE(e.Description().starts_with("No se puede cambiar a la carpeta " + falta + ": "))
        << e.Description();
    EXPECT_EQ(ErrorDe([] { plataforma::CambiaUnidad("Q:\\tarvelo"); }).Number(),
              err::DispositivoNoDisponible);
    EXPECT_EQ(ErrorDe([] { plataforma::CambiaUnidad("1"); }).Number(), err::DispositivoNoDisponible);
}

TEST(ArchivoTest, ReemplazarGuardaLosAtributosYNoDejaTemporales) {
    CarpetaTemporal d;
    const std::string ruta = en(d, "configuración.ini");
    plataforma::ReemplazaArchivo(ruta, "uno\r\n", "el archivo");
    EXPECT_EQ(contenido(ruta), "uno\r\n");
    // The accented name reached the disk as such, through the wide API.
    WIN32_FIND_DATAW datos;
    HANDLE h = ::FindFirstFileW((Ancho(d.Ruta()) + L"\\configuraci\u00f3n.ini").c_str(), &datos);
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    ::FindClose(h);

    ::SetFileAttributesW(Ancho(ruta).c_str(), FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_ARCHIVE);
    plataforma::ReemplazaArchivo(ruta, "dos\r\n", "el archivo");
    EXPECT_EQ(contenido(ruta), "dos\r\n");
    EXPECT_TRUE(atributos(ruta) & FILE_ATTRIBUTE_HIDDEN);
    EXPECT_EQ(d.Nombres(), std::set<std::string>{"configuración.ini"});
}

TEST(ArchivoTest, UnArchivoDeSoloLecturaNoSeReemplaza) {
    CarpetaTemporal d;
    const std::string ruta = en(d, "protegido.ini");
    plataforma::ReemplazaArchivo(ruta, "antes", "el archivo");
    ::SetFileAttributesW(Ancho(ruta).c_str(), FILE_ATTRIBUTE_READONLY);
    auto e = ErrorDe([&] { plataforma::ReemplazaArchivo(ruta, "después", "el archivo"); });
    EXPECT_EQ(e.Number(), err::ErrorAccesoArchivo);
    // The system's reason comes in the operator's language.
    EXPECT_EQ(e.Description(), "No se puede escribir el archivo " + ruta + ": Acceso denegado");
    EXPECT_EQ(contenido(ruta), "antes");
    EXPECT_EQ(d.Nombres(), std::set<std::string>{"protegido.ini"});
}

TEST(ArchivoTest, LeerUnArchivoQueNoEstaNoDaNadaYUnTopeCortaLaLectura) {
    CarpetaTemporal d;
    EXPECT_FALSE(plataforma::LeeArchivo(en(d, "no.ini"), "el archivo"));
    EXPECT_FALSE(plataforma::LeeArchivo(en(d, "no\\hay\\carpeta.ini"), "el archivo"));
    EXPECT_TRUE(plataforma::EstadoDe(d.Ruta())->carpeta);
    EXPECT_FALSE(plataforma::EstadoDe(en(d, "no.ini")));
    plataforma::ReemplazaArchivo(en(d, "largo"), std::string(100000, 'x'), "el archivo");
    EXPECT_EQ(plataforma::LeeArchivo(en(d, "largo"), "el archivo")->size(), 100000u);
    EXPECT_EQ(plataforma::LeeArchivo(en(d, "largo"), "el archivo", 33)->size(), 33u);
    auto e = ErrorDe([&] { plataforma::LeeArchivo(d.Ruta(), "el archivo"); });
    EXPECT_EQ(e.Number(), err::ErrorAccesoArchivo);
}

TEST(ArchivoTest, UnTextoQueNoEsUtf8NoLlegaAlSistema) {
    CarpetaTemporal d;
    auto e = ErrorDe([&] { plataforma::ReemplazaArchivo(en(d, "mal\xff.ini"), "x", "el archivo"); });
    EXPECT_EQ(e.Number(), err::ArgumentoNoValido);
    EXPECT_TRUE(d.Nombres().empty());
}

namespace {

// One entry, allowing the current user, and nothing inherited from the folder.
void esSoloDelUsuario(PSECURITY_DESCRIPTOR sd, PSID usuario) {
    SECURITY_DESCRIPTOR_CONTROL control = 0;
    DWORD revision = 0;
    ASSERT_TRUE(::GetSecurityDescriptorControl(sd, &control, &revision));
    EXPECT_TRUE(control & SE_DACL_PROTECTED) << "the folder's entries must not be inherited";
    BOOL presente = FALSE, porDefecto = FALSE;
    PACL acl = nullptr;
    ASSERT_TRUE(::GetSecurityDescriptorDacl(sd, &presente, &acl, &porDefecto));
    ASSERT_TRUE(presente && acl);
    ASSERT_EQ(acl->AceCount, 1);
    ACCESS_ALLOWED_ACE* ace = nullptr;
    ASSERT_TRUE(::GetAce(acl, 0, reinterpret_cast<void**>(&ace)));
    EXPECT_EQ(ace->Header.AceType, ACCESS_ALLOWED_ACE_TYPE);
    EXPECT_TRUE(::EqualSid(reinterpret_cast<PSID>(&ace->SidStart), usuario));
    EXPECT_EQ(ace->Mask & (FILE_GENERIC_READ | FILE_GENERIC_WRITE),
              FILE_GENERIC_READ | FILE_GENERIC_WRITE);
}

// Wine keeps no access lists of its own: it maps them onto the Unix
// permission bits and makes a list up from those when asked.
bool bajoWine() {
    return ::GetProcAddress(::GetModuleHandleW(L"ntdll.dll"), "wine_get_version") != nullptr;
}

} // namespace

TEST(ArchivoTest, ElArchivoPrivadoSoloLoLeeYEscribeElUsuario) {
    CarpetaTemporal d;
    const std::string ruta = en(d, "mktv5.key");
    EXPECT_TRUE(plataforma::CreaArchivoPrivado(ruta, "clave-1", "el archivo de clave"));
    // A second one leaves the first in place.
    EXPECT_FALSE(plataforma::CreaArchivoPrivado(ruta, "clave-2", "el archivo de clave"));
    EXPECT_EQ(contenido(ruta), "clave-1");
    EXPECT_EQ(d.Nombres(), std::set<std::string>{"mktv5.key"});

    // The descriptor the file is created with.
    plataforma::windows::SoloUsuario s;
    ASSERT_TRUE(s.Prepara());
    esSoloDelUsuario(&s.descriptor, s.Usuario());

    // And the file's own, where the system keeps it.
    if (bajoWine()) return;
    PSECURITY_DESCRIPTOR sd = nullptr;
    ASSERT_EQ(::GetNamedSecurityInfoW(Ancho(ruta).c_str(), SE_FILE_OBJECT,
                                      DACL_SECURITY_INFORMATION, nullptr, nullptr, nullptr,
                                      nullptr, &sd),
              ERROR_SUCCESS);
    esSoloDelUsuario(sd, s.Usuario());
    ::LocalFree(sd);
}

TEST(RegionalTest, MesesYSeparadorDeLaConfiguracionRegionalEspanola) {
    const auto r = plataforma::windows::LeeRegional();
    EXPECT_EQ(r.meses[0], "ene");
    EXPECT_EQ(r.meses[8], "sept");
    EXPECT_EQ(r.meses[11], "dic");
    EXPECT_EQ(r.separador, "/");
    plataforma::windows::Pitido();
}

TEST(RedTest, DireccionesIPv6ComoLasLeeElSistema) {
    for (const char* t : {"fe80::1", "::1", "2001:db8::ff00:42:8329"})
        EXPECT_TRUE(plataforma::EsDireccionIPv6(t)) << t;
    for (const char* t : {"fe80::1::2", "[::1]", "[::1]:3306", "127.0.0.1", "g::1"})
        EXPECT_FALSE(plataforma::EsDireccionIPv6(t)) << t;
}
