#include "platform/Archivo.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "platform/Error.h"

namespace plataforma {

namespace {
[[noreturn]] void fallo(const char* accion, std::string_view nombre, const std::string& ruta,
                        int numero) {
    ElevaEnArchivo(err::ErrorAccesoArchivo,
                   std::string("No se puede ") + accion + " " + std::string(nombre) + " " + ruta +
                       ": " + std::strerror(numero),
                   ruta);
}

// Closes on every path out, so a failed write leaves no open descriptor.
struct Descriptor {
    int fd = -1;
    ~Descriptor() {
        if (fd >= 0) ::close(fd);
    }
    int suelta() {
        int f = fd;
        fd = -1;
        return f;
    }
};

// The file a symbolic link points to; any other path as it is.
std::string destinoReal(const std::string& ruta) {
    struct stat st {};
    if (::lstat(ruta.c_str(), &st) == 0 && S_ISLNK(st.st_mode)) {
        char real[PATH_MAX];
        if (::realpath(ruta.c_str(), real)) return real;
    }
    return ruta;
}

// The temporary file beside a target, private to this process until renamed.
struct Temporal {
    std::string ruta;
    Descriptor f;
    std::string carpeta;

    explicit Temporal(const std::string& destino) {
        std::filesystem::path p(destino);
        carpeta = p.parent_path().empty() ? "." : p.parent_path().string();
        ruta = carpeta + "/." + p.filename().string() + ".XXXXXX";
        f.fd = ::mkstemp(ruta.data());  // mode 0600
    }
};

int escribeTodo(int fd, std::string_view contenido) {
    for (size_t hecho = 0; hecho < contenido.size();) {
        ssize_t n = ::write(fd, contenido.data() + hecho, contenido.size() - hecho);
        if (n < 0) {
            if (errno == EINTR) continue;
            return errno;
        }
        hecho += static_cast<size_t>(n);
    }
    return ::fsync(fd) != 0 ? errno : 0;
}

// A rename or a new name itself reaches the disk with the folder.
void sincronizaCarpeta(const std::string& carpeta) {
    Descriptor d{::open(carpeta.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)};
    if (d.fd >= 0) ::fsync(d.fd);
}
} // namespace

std::optional<std::string> LeeArchivo(const std::string& ruta, std::string_view nombre,
                                      size_t maximo) {
    Descriptor f{::open(ruta.c_str(), O_RDONLY | O_CLOEXEC)};
    if (f.fd < 0) {
        if (errno == ENOENT || errno == ENOTDIR) return std::nullopt;
        fallo("leer", nombre, ruta, errno);
    }
    std::string contenido;
    const size_t bloque = 65536;
    if (maximo < bloque) contenido.reserve(maximo);
    size_t n = 0;
    while (n < maximo) {
        contenido.resize(std::min(maximo, std::max(n + bloque, contenido.capacity())));
        ssize_t r = ::read(f.fd, contenido.data() + n, contenido.size() - n);
        if (r < 0) {
            if (errno == EINTR) continue;
            fallo("leer", nombre, ruta, errno);
        }
        if (r == 0) break;
        n += static_cast<size_t>(r);
    }
    contenido.resize(n);
    return contenido;
}

bool EsArchivo(const std::string& ruta) {
    struct stat st {};
    return ::stat(ruta.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

void ReemplazaArchivo(const std::string& ruta, std::string_view contenido, std::string_view nombre) {
    const std::string destino = destinoReal(ruta);
    struct stat previo {};
    const bool existe = ::stat(destino.c_str(), &previo) == 0;
    mode_t modo;
    if (existe) {
        // A file marked read-only stays so, though the rename could replace it.
        if (::faccessat(AT_FDCWD, destino.c_str(), W_OK, AT_EACCESS) != 0)
            fallo("escribir", nombre, destino, errno);
        modo = previo.st_mode & 07777;
    } else {
        mode_t mascara = ::umask(0);
        ::umask(mascara);
        modo = 0666 & ~mascara;
    }

    Temporal t(destino);
    if (t.f.fd < 0) fallo("escribir", nombre, destino, errno);
    auto abandona = [&](int numero) {
        ::unlink(t.ruta.c_str());
        fallo("escribir", nombre, destino, numero);
    };
    if (::fchmod(t.f.fd, modo) != 0) abandona(errno);
    if (existe && (previo.st_uid != ::geteuid() || previo.st_gid != ::getegid())) {
        // Only possible for root; a failure leaves the file ours, which is no harm.
        if (::fchown(t.f.fd, previo.st_uid, previo.st_gid) != 0) {
        }
    }
    if (int e = escribeTodo(t.f.fd, contenido)) abandona(e);
    if (::close(t.f.suelta()) != 0) abandona(errno);
    if (::rename(t.ruta.c_str(), destino.c_str()) != 0) abandona(errno);
    sincronizaCarpeta(t.carpeta);
}

// link() puts the whole file in place only when none is there yet.
bool CreaArchivoPrivado(const std::string& ruta, std::string_view contenido,
                        std::string_view nombre) {
    Temporal t(ruta);
    if (t.f.fd < 0) fallo("crear", nombre, ruta, errno);
    auto abandona = [&](int numero) {
        ::unlink(t.ruta.c_str());
        fallo("crear", nombre, ruta, numero);
    };
    if (::fchmod(t.f.fd, 0600) != 0) abandona(errno);
    if (int e = escribeTodo(t.f.fd, contenido)) abandona(e);
    if (::close(t.f.suelta()) != 0) abandona(errno);
    int enlace = ::link(t.ruta.c_str(), ruta.c_str());
    int e = errno;
    ::unlink(t.ruta.c_str());
    if (enlace != 0) {
        if (e == EEXIST) return false;
        fallo("crear", nombre, ruta, e);
    }
    sincronizaCarpeta(t.carpeta);
    return true;
}

} // namespace plataforma
