/*
 * Reads, replaces and creates whole files on POSIX systems. Both writers fill a temporary file in
 * the target's own folder, flush it, and only then give it the final name, so another process
 * opening that name does not find half a text. Replacing uses rename, which takes over an existing
 * name; creating uses link, which refuses one. Failures carry the system's error text through
 * fallo, while an absent file is an ordinary result for the readers.
 */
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
#include "platform/LecturaEntera.h"

namespace plataforma {

namespace {
// The error number comes as an argument because cleanup done before the message is built may
// change errno.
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
    // Hands the descriptor over and forgets it, so the destructor does not close the same number
    // again, which might by then belong to another file.
    int suelta() {
        int f = fd;
        fd = -1;
        return f;
    }
};

// The file a symbolic link points to, also when that file does not exist
// yet (the write creates it there); any other path as it is.
std::string destinoReal(const std::string& ruta, std::string_view nombre) {
    std::filesystem::path p = ruta;
    for (int saltos = 0;; ++saltos) {
        struct stat st {};
        if (::lstat(p.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return p.string();
        // Forty links are followed and one more raises ELOOP, so two links pointing at each other
        // end in an error instead of an endless loop.
        if (saltos == 40) fallo("escribir", nombre, ruta, ELOOP);
        char destino[PATH_MAX];
        ssize_t n = ::readlink(p.c_str(), destino, sizeof destino - 1);
        if (n < 0) fallo("escribir", nombre, ruta, errno);
        std::filesystem::path siguiente(std::string(destino, static_cast<size_t>(n)));
        // A relative target counts from the link's own folder: /a/b pointing to c/d leads to
        // /a/c/d.
        p = siguiente.is_absolute() ? siguiente : p.parent_path() / siguiente;
    }
}

EstadoArchivo estadoDe(const struct stat& st) {
    EstadoArchivo e;
    e.carpeta = S_ISDIR(st.st_mode);
    e.normal = S_ISREG(st.st_mode);
    if (e.carpeta) e.clase = "una carpeta";
    else if (S_ISFIFO(st.st_mode)) e.clase = "una tubería (FIFO)";
    else if (S_ISCHR(st.st_mode) || S_ISBLK(st.st_mode)) e.clase = "un dispositivo";
    else if (S_ISSOCK(st.st_mode)) e.clase = "un socket";
    else if (!e.normal) e.clase = "algo que no es un archivo normal";
    // The mask keeps the nine permission bits plus set-user-ID, set-group-ID and sticky, and drops
    // the file type.
    e.permisos = static_cast<uint32_t>(st.st_mode & 07777);
    e.dueno = static_cast<int64_t>(st.st_uid);
    return e;
}

// The temporary file beside a target, private to this process until renamed.
struct Temporal {
    std::string ruta;
    Descriptor f;
    std::string carpeta;

    explicit Temporal(const std::string& destino) {
        std::filesystem::path p(destino);
        carpeta = p.parent_path().empty() ? "." : p.parent_path().string();
        // Staying in the target's folder keeps both names on one file system, which rename and
        // link need. mkstemp writes the unique suffix over the X's in ruta itself; on failure fd
        // is -1, which the callers test.
        ruta = carpeta + "/." + p.filename().string() + ".XXXXXX";
        f.fd = ::mkstemp(ruta.data());  // mode 0600
    }
};

// Returns 0 or the errno of the failure. write may take fewer bytes than asked, so the loop goes
// on from hecho, and a call interrupted by a signal is repeated.
int escribeTodo(int fd, std::string_view contenido) {
    for (size_t hecho = 0; hecho < contenido.size();) {
        ssize_t n = ::write(fd, contenido.data() + hecho, contenido.size() - hecho);
        if (n < 0) {
            if (errno == EINTR) continue;
            return errno;
        }
        hecho += static_cast<size_t>(n);
    }
    // The data must reach the disk before the file gets its final name; otherwise a crash could
    // leave that name on an incomplete file.
    return ::fsync(fd) != 0 ? errno : 0;
}

// A rename or a new name itself reaches the disk with the folder.
void sincronizaCarpeta(const std::string& carpeta) {
    // Done as best effort: the file is already in place under its name, so a failure here raises
    // nothing.
    Descriptor d{::open(carpeta.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)};
    if (d.fd >= 0) ::fsync(d.fd);
}
} // namespace

// Unlike a plain memset, explicit_bzero is not optimized away when the memory is not read
// afterwards.
void BorraMemoria(void* p, size_t n) noexcept { ::explicit_bzero(p, n); }

std::optional<EstadoArchivo> EstadoDe(const std::string& ruta) {
    struct stat st {};
    if (::stat(ruta.c_str(), &st) != 0) return std::nullopt;
    return estadoDe(st);
}

std::optional<std::string> LeeArchivo(const std::string& ruta, std::string_view nombre,
                                      size_t maximo, const Comprobacion& comprueba) {
    // O_NONBLOCK keeps the open from waiting on a FIFO that has no writer, so comprueba gets to
    // see what kind of file it is.
    Descriptor f{::open(ruta.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY)};
    if (f.fd < 0) {
        if (errno == ENOENT || errno == ENOTDIR) return std::nullopt;
        fallo("leer", nombre, ruta, errno);
    }
    struct stat st {};
    if (::fstat(f.fd, &st) != 0) fallo("leer", nombre, ruta, errno);
    // The state comes from the open descriptor, so it describes the very file about to be read
    // even if the path is renamed meanwhile.
    if (comprueba) comprueba(ruta, estadoDe(st));
    const size_t tamano = st.st_size > 0 ? static_cast<size_t>(st.st_size) : 0;
    return LeeHastaElFin(tamano, maximo, [&](char* p, size_t n) {
        for (;;) {
            const ssize_t leido = ::read(f.fd, p, n);
            if (leido >= 0) return static_cast<size_t>(leido);
            if (errno != EINTR) fallo("leer", nombre, ruta, errno);
        }
    });
}

void ReemplazaArchivo(const std::string& ruta, std::string_view contenido, std::string_view nombre,
                      const Comprobacion& comprueba) {
    const std::string destino = destinoReal(ruta, nombre);
    struct stat previo {};
    const bool existe = ::stat(destino.c_str(), &previo) == 0;
    mode_t modo;
    if (existe && comprueba) comprueba(destino, estadoDe(previo));
    if (existe) {
        // A file marked read-only stays so, though the rename could replace it.
        if (::faccessat(AT_FDCWD, destino.c_str(), W_OK, AT_EACCESS) != 0)
            fallo("escribir", nombre, destino, errno);
        modo = previo.st_mode & 07777;
    } else {
        // Whoever may change these files steers the connections: never
        // writable by group or others, whatever the umask.
        mode_t mascara = ::umask(0);
        ::umask(mascara);
        // With a umask of 002, 0666 becomes 0664 and then 0644; with 077 it is 0600.
        modo = 0666 & ~mascara & ~mode_t{022};
    }

    Temporal t(destino);
    if (t.f.fd < 0) fallo("escribir", nombre, destino, errno);
    auto abandona = [&](int numero) {
        ::unlink(t.ruta.c_str());
        fallo("escribir", nombre, destino, numero);
    };
    // mkstemp's mode is replaced while the file still has its temporary name, so the final name
    // appears with its permissions already set.
    if (::fchmod(t.f.fd, modo) != 0) abandona(errno);
    if (existe && (previo.st_uid != ::geteuid() || previo.st_gid != ::getegid())) {
        // Only possible for root; a failure leaves the file ours, which is no harm.
        if (::fchown(t.f.fd, previo.st_uid, previo.st_gid) != 0) {
        }
    }
    if (int e = escribeTodo(t.f.fd, contenido)) abandona(e);
    // close can report a write error that came late, so it is checked before the old file is
    // replaced.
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
    // Saved at once, since the unlink that follows may overwrite errno. That unlink removes only
    // the temporary name; after a successful link the contents live on under ruta.
    int e = errno;
    ::unlink(t.ruta.c_str());
    if (enlace != 0) {
        // Another file already holds the name: it is left untouched and the caller learns of it
        // through false, not an error.
        if (e == EEXIST) return false;
        fallo("crear", nombre, ruta, e);
    }
    sincronizaCarpeta(t.carpeta);
    return true;
}

} // namespace plataforma
