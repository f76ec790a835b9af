Filler bytes standing in for the archive; only its length counts.
Filler bytes standing in for the archive; only its length counts.
Filler bytes standing in for the archive; only its length counts.
Filler bytes standing in for the archive; only its length counts.
Filler bytes standing in for the archive; only its length counts.
Filler bytes standing in for the archive; only its length counts.
Filler bytes standing in for the archive; only its length counts.
Filler bytes standing in for the archive; only its length counts.
Filler bytes standing in for the archive; only its length counts.
Filler bytes standing in for the archive; only its length counts.
Filler bytes standing in for the archive; only its length counts.
Filler bytes standing in for the archive; only its length counts.
Filler bytes standing in for the archive; only its length counts.
Filler bytes standing in for the archive; only its length counts.
Filler bytes standing in for the archive; only its length counts.
Filler bytes standing in for the archive; only its length counts.
Filler bytes standing in for the archive; only its length counts.
Filler bytes standing in for th