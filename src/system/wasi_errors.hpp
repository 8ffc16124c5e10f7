// SPDX-License-Identifier: ISC
// What the WebAssembly boundary (wasi.cpp) works out without calling WASI,
// apart from the calls so that a unit test can hold it: WASI's error numbers
// turned into Linux's, and what a write hands up.
//
// WASI numbers its errors otherwise than Linux: a full device is 51 (Linux's
// 28), a reader that has gone 64 (32), a closed descriptor 8 (9), and 4, a
// missing address, is Linux's "interrupted", which the writer above the
// boundary makes again and again. So each of WASI's numbers is handed up as
// Linux's of the same name, which <cerrno> gives the code above the
// boundary in this build (wasi_errno/errno.h), and a failed write's exit
// status is what the programs for Linux give.
#pragma once

#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <iterator>

namespace sys::wasi {

// What is handed up for a number that names no error of Linux's: one that an
// exit status cannot carry, so the status is 101, and that is never read as
// "try again".
inline constexpr int no_linux_error = 0x1'0000;

// Linux's number for each of WASI's (its type errno), in WASI's order from 1.
inline constexpr int linux_errors[] = {
    0,                // success
    E2BIG,            // 2big
    EACCES,           // acces
    EADDRINUSE,       // addrinuse
    EADDRNOTAVAIL,    // addrnotavail
    EAFNOSUPPORT,     // afnosupport
    EAGAIN,           // again
    EALREADY,         // already
    EBADF,            // badf
    EBADMSG,          // badmsg
    EBUSY,            // busy
    ECANCELED,        // canceled
    ECHILD,           // child
    ECONNABORTED,     // connaborted
    ECONNREFUSED,     // connrefused
    ECONNRESET,       // connreset
    EDEADLK,          // deadlk
    EDESTADDRREQ,     // destaddrreq
    EDOM,             // dom
    EDQUOT,           // dquot
    EEXIST,           // exist
    EFAULT,           // fault
    EFBIG,            // fbig
    EHOSTUNREACH,     // hostunreach
    EIDRM,            // idrm
    EILSEQ,           // ilseq
    EINPROGRESS,      // inprogress
    EINTR,            // intr
    EINVAL,           // inval
    EIO,              // io
    EISCONN,          // isconn
    EISDIR,           // isdir
    ELOOP,            // loop
    EMFILE,           // mfile
    EMLINK,           // mlink
    EMSGSIZE,         // msgsize
    EMULTIHOP,        // multihop
    ENAMETOOLONG,     // nametoolong
    ENETDOWN,         // netdown
    ENETRESET,        // netreset
    ENETUNREACH,      // netunreach
    ENFILE,           // nfile
    ENOBUFS,          // nobufs
    ENODEV,           // nodev
    ENOENT,           // noent
    ENOEXEC,          // noexec
    ENOLCK,           // nolck
    ENOLINK,          // nolink
    ENOMEM,           // nomem
    ENOMSG,           // nomsg
    ENOPROTOOPT,      // noprotoopt
    ENOSPC,           // nospc
    ENOSYS,           // nosys
    ENOTCONN,         // notconn
    ENOTDIR,          // notdir
    ENOTEMPTY,        // notempty
    ENOTRECOVERABLE,  // notrecoverable
    ENOTSOCK,         // notsock
    ENOTSUP,          // notsup
    ENOTTY,           // notty
    ENXIO,            // nxio
    EOVERFLOW,        // overflow
    EOWNERDEAD,       // ownerdead
    EPERM,            // perm
    EPIPE,            // pipe
    EPROTO,           // proto
    EPROTONOSUPPORT,  // protonosupport
    EPROTOTYPE,       // prototype
    ERANGE,           // range
    EROFS,            // rofs
    ESPIPE,           // spipe
    ESRCH,            // srch
    ESTALE,           // stale
    ETIMEDOUT,        // timedout
    ETXTBSY,          // txtbsy
    EXDEV,            // xdev
    no_linux_error,   // notcapable: a capability that the descriptor was not given
};

// Linux's number for WASI's error, or no_linux_error for one that Linux has
// none for, or that WASI does not name.
constexpr int linux_error(std::uint32_t wasi_error) {
  return wasi_error < std::size(linux_errors) ? linux_errors[wasi_error] : no_linux_error;
}

// What sys::write returns for fd_write's result: the bytes written where it
// succeeded (error 0), otherwise minus Linux's number.
constexpr std::intptr_t write_result(std::uint32_t error, std::size_t written) {
  return error == 0 ? static_cast<std::intptr_t>(written) : -static_cast<std::intptr_t>(linux_error(error));
}

}  // namespace sys::wasi
