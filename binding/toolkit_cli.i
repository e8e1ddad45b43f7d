/* The command line: `python -m zelmo_toolkit` runs this module as __main__,
 * and the console script `zelmo` calls the same main. The commands live in
 * the plain Python module zelmo_cli, installed beside this one. */

%pythoncode %{
if __name__ == "__main__":
    import zelmo_cli

    raise SystemExit(zelmo_cli.main())
%}
